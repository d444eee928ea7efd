/*
 * Turns the media paths that the game names into files on disk and checks that such a file decodes
 * to something. scanSources collects quoted paths from the sources, candidates spreads one path
 * over the folders from mediaRoots in order of preference, and loadProblem decodes a file through
 * SDL. Choosing the first candidate that exists is left to the caller. loadProblem returns an
 * empty string for success and otherwise words that fit into a failure message; it starts SDL by
 * itself, so callers have nothing to set up.
 */
#include "assets/MediaFiles.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;

namespace assets_test {

// The order is the search order: build output, then sources, then the extra folders. The variable
// is split at colons and empty parts are dropped, so "a::b" adds a and b.
std::vector<fs::path> mediaRoots() {
    std::vector<fs::path> roots = {GRUBBLY_BUILD_MEDIA, GRUBBLY_SOURCE_MEDIA};
    if (const char* extra = std::getenv("GRUBBLY_EXTRA_MEDIA")) {
        std::stringstream in(extra);
        std::string dir;
        while (std::getline(in, dir, ':')) {
            if (!dir.empty()) roots.emplace_back(dir);
        }
    }
    return roots;
}

// Swaps the named extension for those of the files on disk, finishing one root before the next:
// "media/audio/x.mp3" gives audio/x.ogg and audio/x.wav in the first root, then the same pair in
// the second. A path outside media/ or with another extension gives an empty list.
std::vector<fs::path> candidates(const std::string& logicalPath, const std::vector<fs::path>& roots) {
    static const std::string kPrefix = "media/";
    if (logicalPath.rfind(kPrefix, 0) != 0) return {};
    const fs::path rel = logicalPath.substr(kPrefix.size());
    const std::string ext = rel.extension().string();
    std::vector<fs::path> names;
    if (ext == ".png" || ext == ".jpg") {
        names.push_back(fs::path(rel).replace_extension(".svg"));
    } else if (ext == ".mp3") {
        names.push_back(fs::path(rel).replace_extension(".ogg"));
        names.push_back(fs::path(rel).replace_extension(".wav"));
    }
    std::vector<fs::path> out;
    for (const auto& root : roots) {
        for (const auto& n : names)
            out.push_back(root / n);
    }
    return out;
}

void ensureSdl() {
    static const bool ready = [] {
        // Must come before SDL_Init, which picks the driver. The dummy driver lets sounds be
        // decoded on a machine with no audio device.
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        if (SDL_Init(SDL_INIT_AUDIO) != 0) return false;
        Mix_Init(MIX_INIT_OGG);
        if (Mix_OpenAudio(22050, AUDIO_S16SYS, 1, 1024) != 0) return false;
        std::atexit([] {
            Mix_CloseAudio();
            Mix_Quit();
            IMG_Quit();
            SDL_Quit();
        });
        return true;
    }();
    (void)ready;
}

std::string loadProblem(const fs::path& file) {
    ensureSdl();
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    if (!rw) return std::string("cannot open: ") + SDL_GetError();
    if (file.extension() == ".svg") {
        SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, 0, 0);
        // The SVG loader leaves the stream open, so it is closed here, before the result is
        // tested, to cover both outcomes. Mix_LoadWAV_RW below closes it itself, because of its
        // second argument 1.
        SDL_RWclose(rw);
        if (!s) return std::string("does not rasterise: ") + IMG_GetError();
        bool visible = false;
        if (s->w > 0 && s->h > 0) {
            SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
            if (rgba) {
                SDL_LockSurface(rgba);
                for (int y = 0; y < rgba->h && !visible; ++y) {
                    // RGBA32 puts the bytes in the order R, G, B, A on every platform, so byte x *
                    // 4 + 3 is the alpha. Rows are stepped by pitch because they may be padded.
                    // One pixel that is not fully transparent is enough.
                    const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
                    for (int x = 0; x < rgba->w && !visible; ++x)
                        visible = row[x * 4 + 3] != 0;
                }
                SDL_UnlockSurface(rgba);
                SDL_FreeSurface(rgba);
            }
        }
        const std::string size = std::to_string(s->w) + "x" + std::to_string(s->h);
        SDL_FreeSurface(s);
        return visible ? "" : "rasterises to nothing visible (" + size + ")";
    }
    Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 1);
    if (!chunk) return std::string("does not decode: ") + Mix_GetError();
    const bool empty = chunk->alen == 0;
    Mix_FreeChunk(chunk);
    return empty ? "decodes to no samples" : "";
}

namespace {

// Cuts a line at a "//" that is outside any string or character literal.
std::string withoutTrailingComment(const std::string& line) {
    char quote = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quote) {
            // Skips the escaped character, so that \" does not end the string.
            if (c == '\\')
                ++i;
            else if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '/' && i + 1 < line.size() && line[i + 1] == '/') {
            return line.substr(0, i);
        }
    }
    return line;
}

} // namespace

std::vector<NamedPath> scanSources(const fs::path& sourceRoot, const std::vector<std::string>& dirs) {
    // The closing quote must follow the extension directly, and braces are refused, so
    // "media/{}.png" is not taken for a real path.
    static const std::regex kLiteral(R"re("(media/[^"\s\\{}]+\.(png|jpg|mp3))")re");
    std::vector<NamedPath> found;
    for (const auto& dir : dirs) {
        const fs::path top = sourceRoot / dir;
        std::error_code ec;
        if (!fs::is_directory(top, ec)) continue;
        std::vector<fs::path> files;
        for (auto it = fs::recursive_directory_iterator(top, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            const auto ext = it->path().extension();
            if (it->is_regular_file() && (ext == ".cpp" || ext == ".hpp" || ext == ".h"))
                files.push_back(it->path());
        }
        // Directory order is unspecified; sorting keeps the results in the same order from run to
        // run.
        std::sort(files.begin(), files.end());
        for (const auto& file : files) {
            std::ifstream in(file);
            std::string line;
            for (int n = 1; std::getline(in, line); ++n) {
                const auto start = line.find_first_not_of(" \t");
                if (start == std::string::npos) continue;
                // A view into line, so it must be used before line is replaced below. Blank lines
                // are already skipped, so it holds at least one character and front() is valid.
                const std::string_view lead(line.c_str() + start,
                                            std::min<std::size_t>(2, line.size() - start));
                if (lead == "//" || lead == "/*" || lead.front() == '*') continue;
                line = withoutTrailingComment(line);
                for (std::sregex_iterator m(line.begin(), line.end(), kLiteral), end; m != end; ++m) {
                    found.push_back(
                        {(*m)[1].str(), fs::relative(file, sourceRoot).string() + ":" + std::to_string(n)});
                }
            }
        }
    }
    return found;
}

} // namespace assets_test
