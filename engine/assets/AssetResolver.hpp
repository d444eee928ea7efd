#pragma once
// Maps the game's logical asset names to real files. Pure paths: no SDL here, so it is easy to test
// and the renderer, audio and the asset test all agree on what "media/x.png" means.
#include <optional>
#include <string>
#include <vector>

namespace eng {

struct ResolvedImage {
    std::string file;
    bool vector = false; // an SVG master, rasterised at the size it is drawn at
};

// The folders the game's data may be in, found from where the running program is (never from the
// working directory, never from where it was built), best first: the program's own folder (a
// build tree, wherever it was moved), the one above it (the build tree's test and tool programs)
// and ../share/grubbly (an installed game). Only folders that exist are listed.
std::vector<std::string> dataFolders();
// The folder the running program is in; empty if the system will not say.
std::string programFolder();

class AssetResolver {
  public:
    // Media roots: <folder>/media of every data folder that has one; the system's font folders.
    AssetResolver();
    // Stand-ins for a font the media folder lacks come from fontFolders (searched recursively).
    explicit AssetResolver(std::vector<std::string> mediaRoots,
                           std::vector<std::string> fontFolders = systemFontFolders());
    // Where the system keeps its fonts (/usr/share/fonts, /usr/local/share/fonts).
    static const std::vector<std::string>& systemFontFolders();

    const std::vector<std::string>& mediaRoots() const { return roots_; }

    // "media/X.png" or "media/X.jpg" -> the master "media/X.svg", else a raster file of that very
    // name; a path outside media/ (a downloaded photo) is used as it stands when it exists.
    // With a language set, its variant comes first: "media/a/ja/b.svg" before "media/a/b.svg".
    std::optional<ResolvedImage> resolveImage(const std::string& logicalPath) const;

    // The language whose image variants win ("ja"; empty for none). A variant lives in a folder
    // named by the code next to the picture it replaces and is drawn at the same size. Set it
    // before drawing: pictures already drawn are not looked up again. A code with anything but
    // letters, digits, '-' and '_' turns variants off.
    void setLanguage(const std::string& code);
    const std::string& language() const { return language_; }
    // "media/audio/X.mp3" -> "X.ogg", else "X.wav", else the file itself.
    std::optional<std::string> resolveSound(const std::string& logicalPath) const;

    // The file a logical font name maps to ("Impact" -> impact.ttf, anything unknown -> regular.ttf).
    static std::string fontFileName(const std::string& fontName);
    // The font file for a name; falls back to a TTF of the font folders (DejaVu first) so text
    // always draws. Empty if none.
    std::string resolveFont(const std::string& fontName) const;
    // The game's own file for a font name, if the build made it.
    std::optional<std::string> bundledFont(const std::string& fontName) const;
    // Whether a logical font is a heavy face (the condensed bold, the display face, the brush
    // script), so text it cannot draw (Japanese) should fall back to a bold face too.
    static bool isBoldFont(const std::string& fontName);
    // The face for strings the named font has no glyphs for (Japanese): with `bold`, the bold CJK
    // face when there is one (it may cover only the game's own characters), else the regular one,
    // which covers the common kanji. Empty if none.
    std::string resolveCjkFont(bool bold = false) const;

    // The process-wide resolver the backends use (default roots).
    static AssetResolver& shared();

  private:
    std::optional<std::string> findUnderRoots(const std::string& relative) const;
    std::optional<ResolvedImage> findImage(const std::string& relative) const;
    std::vector<std::string> roots_;
    std::vector<std::string> fontFolders_;
    std::string language_;
};

// Decodes UTF-8 into code points; bad bytes become U+FFFD instead of stopping the decode.
std::vector<char32_t> decodeUtf8(const std::string& s);

} // namespace eng
