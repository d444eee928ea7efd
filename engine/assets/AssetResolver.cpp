/*
 * Turns the logical paths and font names a game uses into real files. Pictures and sounds under
 * media/ are searched for in a list of root folders, where an earlier root wins for the same name;
 * other paths are taken as they stand. Pictures prefer an SVG twin and, with a language set, that
 * language's variant. Fonts come from the roots first, then from the system folders, whose scan is
 * kept. It also decodes UTF-8 into code points.
 */
#include "engine/assets/AssetResolver.hpp"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>

namespace fs = std::filesystem;

namespace eng {
namespace {

// The error_code overload makes a missing or unreadable path count as false instead of throwing.
bool isDir(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

bool isFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

// The lambda takes unsigned char because std::tolower is undefined for the negative values that
// bytes above 127 have where char is signed.
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// "media/a/b.png" -> "a/b.png"; anything not under media/ -> nullopt.
std::optional<std::string> underMedia(const std::string& logical) {
    static const std::string prefix = "media/";
    if (logical.rfind(prefix, 0) != 0) return std::nullopt;
    std::string rest = logical.substr(prefix.size());
    // A logical path never climbs out of the media folder.
    for (const auto& part : fs::path(rest))
        if (part == "..") return std::nullopt;
    if (rest.empty()) return std::nullopt;
    return rest;
}

std::string withExtension(const std::string& rel, const std::string& ext) {
    fs::path p(rel);
    p.replace_extension(ext);
    return p.generic_string();
}

// Every font file under the given folders, sorted. Looked up once per list of folders.
const std::vector<std::string>& fontsUnder(const std::vector<std::string>& folders) {
    // Shared by all resolvers, with the lock held through the scan so that two threads do not
    // repeat it. The returned reference outlives the lock: std::map does not move its elements and
    // nothing is erased here.
    static std::mutex guard;
    static std::map<std::vector<std::string>, std::vector<std::string>> scanned;
    const std::lock_guard<std::mutex> lock(guard);
    auto it = scanned.find(folders);
    if (it != scanned.end()) return it->second;
    std::vector<std::string> found;
    for (const auto& dir : folders) {
        std::error_code ec;
        fs::recursive_directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec), end;
        // An error ends this folder's walk but keeps the fonts found so far; a folder that does
        // not exist adds none.
        for (; !ec && it != end; it.increment(ec)) {
            const auto ext = lower(it->path().extension().string());
            if (ext == ".ttf" || ext == ".otf" || ext == ".ttc") found.push_back(it->path().string());
        }
    }
    // Directory order is unspecified; sorting makes the fallback in firstFont repeatable.
    std::sort(found.begin(), found.end());
    return scanned.emplace(folders, std::move(found)).first->second;
}

// Names are the outer loop, so a later name counts only when no folder has an earlier one. Failing
// all names, the first .ttf is taken, never an .otf or .ttc; empty means none was found.
std::string firstFont(const std::vector<std::string>& all, const std::vector<std::string>& preferredNames) {
    for (const auto& name : preferredNames)
        for (const auto& f : all)
            if (fs::path(f).filename() == name) return f;
    for (const auto& f : all)
        if (lower(fs::path(f).extension().string()) == ".ttf") return f;
    return {};
}

} // namespace

std::string programFolder() {
#ifdef __EMSCRIPTEN__
    return "/"; // the page packs its data at the root of its virtual file system
#endif
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // Where /proc is not available the link cannot be read, and the empty result leaves
    // dataFolders() with nothing to offer.
    if (ec || exe.empty()) return {};
    return exe.parent_path().string();
}

std::vector<std::string> dataFolders() {
    std::vector<std::string> out;
    const std::string here = programFolder();
    if (here.empty()) return out;
    const fs::path base(here);
    // For a program in /opt/game/bin this tries that folder, then /opt/game, then a folder under
    // /opt/game/share, and the order becomes the search order of the roots.
    for (const fs::path& p : {base, base.parent_path(), base.parent_path() / "share" / "grubbly"})
        if (isDir(p / "media")) out.push_back(p.lexically_normal().string());
    return out;
}

const std::vector<std::string>& AssetResolver::systemFontFolders() {
    static const std::vector<std::string> folders{"/usr/share/fonts", "/usr/local/share/fonts"};
    return folders;
}

AssetResolver::AssetResolver() : fontFolders_(systemFontFolders()) {
    for (const auto& folder : dataFolders())
        roots_.push_back((fs::path(folder) / "media").string());
}
AssetResolver::AssetResolver(std::vector<std::string> roots, std::vector<std::string> fontFolders)
    : roots_(std::move(roots)), fontFolders_(std::move(fontFolders)) {}

AssetResolver& AssetResolver::shared() {
    static AssetResolver r;
    return r;
}

std::optional<std::string> AssetResolver::findUnderRoots(const std::string& relative) const {
    for (const auto& root : roots_) {
        fs::path p = fs::path(root) / relative;
        if (isFile(p)) return p.string();
    }
    return std::nullopt;
}

// The code becomes a folder name in resolveImage, so separators and dots are not let in. A code
// such as "a/b" clears the language rather than keeping the earlier one.
void AssetResolver::setLanguage(const std::string& code) {
    const bool plain =
        !code.empty() && code.size() <= 32 && std::all_of(code.begin(), code.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
        });
    language_ = plain ? code : std::string();
}

// For "a/b.png" every root is tried for "a/b.svg" before any is tried for "a/b.png", so an SVG in
// a later root beats a PNG in an earlier one.
std::optional<ResolvedImage> AssetResolver::findImage(const std::string& rel) const {
    const auto ext = lower(fs::path(rel).extension().string());
    if (ext == ".png" || ext == ".jpg" || ext == ".jpeg" || ext == ".svg") {
        if (auto svg = findUnderRoots(withExtension(rel, ".svg"))) return ResolvedImage{*svg, true};
    }
    // An .svg name has had its turn above; here it would be reported as a raster.
    if (ext != ".svg")
        if (auto raster = findUnderRoots(rel)) return ResolvedImage{*raster, false};
    return std::nullopt;
}

std::optional<ResolvedImage> AssetResolver::resolveImage(const std::string& logicalPath) const {
    if (auto rel = underMedia(logicalPath)) {
        if (!language_.empty()) {
            // With the language "fr", "media/ui/ok.png" is first looked for as "ui/fr/ok.png". A
            // variant wins in either form, even a raster over a plain SVG.
            const fs::path p(*rel);
            if (auto variant = findImage((p.parent_path() / language_ / p.filename()).generic_string()))
                return variant;
        }
        return findImage(*rel);
    }
    // Outside media/: a file the game wrote itself (a downloaded profile photo).
    if (!logicalPath.empty() && isFile(logicalPath)) {
        const bool svg = lower(fs::path(logicalPath).extension().string()) == ".svg";
        return ResolvedImage{logicalPath, svg};
    }
    return std::nullopt;
}

std::optional<std::string> AssetResolver::resolveSound(const std::string& logicalPath) const {
    auto rel = underMedia(logicalPath);
    if (!rel) return isFile(logicalPath) ? std::optional<std::string>(logicalPath) : std::nullopt;
    // The extension asked for matters only at the end: "a.mp3" tries "a.ogg", "a.wav" and then
    // "a.mp3" itself.
    for (const char* ext : {".ogg", ".wav"})
        if (auto f = findUnderRoots(withExtension(*rel, ext))) return f;
    return findUnderRoots(*rel);
}

// Names must match exactly, case included. Any other name gives regular.ttf, which isBoldFont and
// resolveFont read as "not bold".
std::string AssetResolver::fontFileName(const std::string& fontName) {
    if (fontName == "Abadi MT Condensed Extra Bold") return "hobo.ttf";
    if (fontName == "Impact") return "impact.ttf";
    if (fontName == "Edo") return "edo.ttf";
    return "regular.ttf";
}

std::optional<std::string> AssetResolver::bundledFont(const std::string& fontName) const {
    return findUnderRoots("fonts/" + fontFileName(fontName));
}

std::string AssetResolver::resolveFont(const std::string& fontName) const {
    const std::string file = fontFileName(fontName);
    if (auto f = bundledFont(fontName)) return *f;
    const auto& all = fontsUnder(fontFolders_);
    if (file != "regular.ttf")
        return firstFont(all, {"DejaVuSansCondensed-Bold.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans.ttf"});
    return firstFont(all, {"DejaVuSans.ttf", "DejaVuSansCondensed.ttf"});
}

bool AssetResolver::isBoldFont(const std::string& fontName) {
    return fontFileName(fontName) != "regular.ttf";
}

std::string AssetResolver::resolveCjkFont(bool bold) const {
    const auto& all = fontsUnder(fontFolders_);
    // Unlike firstFont this does not settle for just any .ttf, which might lack CJK glyphs; it
    // returns empty instead.
    auto system = [&](std::initializer_list<const char*> names) -> std::string {
        for (const char* name : names)
            for (const auto& f : all)
                if (fs::path(f).filename() == name) return f;
        return {};
    };
    // A system bold font beats a bundled regular one; with no bold font at all the search falls
    // through to the regular files.
    if (bold) {
        if (auto f = findUnderRoots("fonts/cjk-bold.ttf")) return *f;
        if (auto f = system({"NotoSansCJK-Bold.ttc", "NotoSansCJKjp-Bold.otf"}); !f.empty()) return f;
    }
    if (auto f = findUnderRoots("fonts/cjk.ttf")) return *f;
    return system({"ipag.ttf", "ipagp.ttf", "NotoSansCJK-Regular.ttc", "NotoSansCJKjp-Regular.otf"});
}

// Malformed input does not stop it: a bad byte gives one U+FFFD and decoding resumes at the next
// byte.
std::vector<char32_t> decodeUtf8(const std::string& s) {
    std::vector<char32_t> out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte's top bits give the length: 0xC3 >> 5 is 6, so two bytes. Zero marks a
        // byte that cannot start a sequence, such as a stray continuation byte.
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask drops the length bits and each further byte adds six: E2 82 AC goes 0x2, 0x82,
        // 0x20AC.
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            const unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 2) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Steps over the lead byte only, so the byte that broke the sequence is read again as
            // a possible start: C3 41 gives U+FFFD and then "A".
            ++i;
            continue;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

} // namespace eng
