// contact_sheet: renders every vector master under a folder onto labelled PNG sheets, so the whole
// art set can be reviewed at a glance. Runs headless: no window, everything drawn to surfaces.
//
//   contact_sheet [--font FILE] [--cell PX] [--columns N] [--rows N] [--png] SOURCE_DIR OUT_DIR
//
// With --png it lays out the PNG files under the folder instead (screenshots), shrunk to the cell.
// Writes OUT_DIR/sheet_01.png, sheet_02.png, ... Exit code 0 when every image rendered, 1 when
// some failed (they are drawn as red cells and listed on stderr), 2 on bad arguments.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The defaults give 30 images a sheet. The cell value is the side of the square picture area
// alone; padding and label come on top, so a cell of 200 takes 220 x 254 pixels on the page.
struct Options {
    std::string font = GRUBBLY_DEFAULT_FONT;
    int cell = 200;
    int columns = 6;
    int rows = 5;
    bool png = false;
    fs::path source;
    fs::path out;
};

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// A font has to be closed while SDL_ttf is still running, which is why main empties its Faces
// before TTF_Quit.
struct FontDeleter {
    void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};
using Font = std::unique_ptr<TTF_Font, FontDeleter>;

// Pixel sizes shared by the page size and the cell positions in main: the padding on each side of
// a picture, the strip for two label lines below it, and the title bar at the top.
constexpr int kPad = 10;
constexpr int kLabelH = 34;
constexpr int kHeaderH = 36;

void usage() {
    std::fprintf(
        stderr,
        "usage: contact_sheet [--font FILE] [--cell PX] [--columns N] [--rows N] [--png] SOURCE_DIR OUT_DIR\n"
        "  renders every .svg (with --png: every .png) under SOURCE_DIR (recursively) onto\n"
        "  OUT_DIR/sheet_NN.png\n");
}

// Accepts the text only when strtol consumes all of it and the value lies in lo..hi; otherwise out
// keeps its old value. An overflowing number is clamped by strtol to the limits of long and so
// falls out of range. An empty string reads as 0, so it is the callers' lower bounds, all above 0,
// that reject it.
bool parseInt(const char* s, int lo, int hi, int& out) {
    char* end = nullptr;
    const long v = std::strtol(s, &end, 10);
    if (!end || *end != '\0' || v < lo || v > hi) return false;
    out = static_cast<int>(v);
    return true;
}

// Options and folders may come in any order, and a repeated option takes its last value. An option
// that lacks its value fails the hasValue test, falls through to the "--" branch and is refused
// like an unknown one. Exactly two other arguments must remain: source, then output.
bool parseArgs(int argc, char** argv, Options& o) {
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--font" && hasValue) {
            o.font = argv[++i];
        } else if (a == "--cell" && hasValue) {
            if (!parseInt(argv[++i], 32, 2048, o.cell)) return false;
        } else if (a == "--columns" && hasValue) {
            if (!parseInt(argv[++i], 1, 50, o.columns)) return false;
        } else if (a == "--rows" && hasValue) {
            if (!parseInt(argv[++i], 1, 50, o.rows)) return false;
        } else if (a == "--png") {
            o.png = true;
        } else if (a.rfind("--", 0) == 0) {
            return false;
        } else {
            positional.push_back(a);
        }
    }
    if (positional.size() != 2) return false;
    o.source = positional[0];
    o.out = positional[1];
    return true;
}

// The label is the logical path from the nearest folder named "media" up the tree, so a sheet
// of a sub-folder still reads "media/game/ui/pause.svg".
fs::path labelBase(const fs::path& source) {
    // Resolving the path first lets a relative source such as "." find a "media" folder above the
    // working directory.
    std::error_code ec;
    fs::path p = fs::weakly_canonical(source, ec);
    if (ec) p = fs::absolute(source);
    for (fs::path q = p; !q.empty(); q = q.parent_path()) {
        // Returning the parent keeps "media" itself in the label: for /a/media/game the base is
        // /a, and labels start with "media/game/".
        if (q.filename() == "media") return q.parent_path();
        // The root is its own parent, so without this stop the walk would never end.
        if (q == q.parent_path()) break;
    }
    return p.parent_path(); // outside media the folder's own name heads the sheet
}

Uint32 rgb(const SDL_Surface* s, Uint8 r, Uint8 g, Uint8 b) {
    return SDL_MapRGBA(s->format, r, g, b, 255);
}

void fill(SDL_Surface* s, int x, int y, int w, int h, Uint32 colour) {
    SDL_Rect r{x, y, w, h};
    SDL_FillRect(s, &r, colour);
}

// Draws the border one pixel outside the given box, so it covers none of the picture. The top and
// bottom strips are two pixels longer to fill the corners.
void frame(SDL_Surface* s, int x, int y, int w, int h, Uint32 colour) {
    fill(s, x - 1, y - 1, w + 2, 1, colour);
    fill(s, x - 1, y + h, w + 2, 1, colour);
    fill(s, x - 1, y, 1, h, colour);
    fill(s, x + w, y, 1, h, colour);
}

// Backs a picture so that its transparent parts can be seen. Squares at the right and bottom edges
// are cut to the box: a width of 20 gives squares of 8, 8 and 4.
void checkerboard(SDL_Surface* s, int x, int y, int w, int h) {
    constexpr int kSq = 8;
    const Uint32 light = rgb(s, 255, 255, 255), dark = rgb(s, 214, 214, 214);
    for (int j = 0; j < h; j += kSq) {
        for (int i = 0; i < w; i += kSq) {
            const bool odd = ((i / kSq) + (j / kSq)) % 2 == 1;
            fill(s, x + i, y + j, std::min(kSq, w - i), std::min(kSq, h - j), odd ? dark : light);
        }
    }
}

// A face at a few sizes, largest first, so a long label can step down instead of being squashed.
struct Faces {
    std::vector<Font> sizes;
    Faces(const std::string& file, std::initializer_list<int> points) {
        for (int pt : points) {
            // A size that does not open is skipped, so ok() means that at least one size is there,
            // not all of them.
            if (TTF_Font* f = TTF_OpenFont(file.c_str(), pt)) sizes.emplace_back(f);
        }
    }
    bool ok() const { return !sizes.empty(); }
};

// A text that cannot be measured counts as 0 wide, so drawText takes it as fitting and goes on to
// the render step, which returns without drawing if it fails too.
int textWidth(TTF_Font* font, const std::string& text) {
    int w = 0, h = 0;
    return TTF_SizeUTF8(font, text.c_str(), &w, &h) == 0 ? w : 0;
}

// Draws text with its left edge at x (or centred on x) in the largest size that fits maxW; if
// none does, the smallest size with the front elided ("...ing_burger/"), since the end of a path
// says the most.
void drawText(SDL_Surface* dst, const Faces& faces, std::string text, SDL_Color colour, int x, int y,
              int maxW, bool centred) {
    if (!faces.ok() || text.empty()) return;
    // Starts from the smallest size, which stays chosen when the loop finds none that fits.
    TTF_Font* font = faces.sizes.back().get();
    for (const auto& f : faces.sizes) {
        if (textWidth(f.get(), text) <= maxW) {
            font = f.get();
            break;
        }
    }
    if (textWidth(font, text) > maxW) {
        std::string tail = text;
        while (!tail.empty() && textWidth(font, "..." + tail) > maxW) {
            // Bytes of the form 10xxxxxx continue a UTF-8 character, so they go together with
            // their first byte. For a two-byte character n grows from 1 to 2, and the tail never
            // starts in the middle of a character.
            std::size_t n = 1; // one whole UTF-8 character
            while (n < tail.size() && (static_cast<unsigned char>(tail[n]) & 0xC0) == 0x80)
                ++n;
            tail.erase(0, n);
        }
        text = "..." + tail;
    }
    Surface t(TTF_RenderUTF8_Blended(font, text.c_str(), colour));
    if (!t) return;
    SDL_Rect r{centred ? x - t->w / 2 : x, y, t->w, t->h};
    SDL_BlitSurface(t.get(), nullptr, dst, &r);
}

// Rasterises an SVG at its own size to learn it, then again at the size that fits the cell:
// twice as large when it fits twice, as drawn when it fits, shrunk to fit otherwise.
Surface renderFitted(const fs::path& file, int cell, int& natW, int& natH, std::string& error) {
    // One stream serves both passes. The SVG loaders leave it open, so every way out below has to
    // close it.
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    if (!rw) {
        error = SDL_GetError();
        return nullptr;
    }
    Surface natural(IMG_LoadSVG_RW(rw));
    if (!natural || natural->w <= 0 || natural->h <= 0) {
        SDL_RWclose(rw);
        error = natural ? "empty image" : IMG_GetError();
        return nullptr;
    }
    natW = natural->w;
    natH = natural->h;
    // The tighter side decides the fit. In a cell of 200, an 80 x 50 drawing could grow 2.5 times
    // but is held to 2 and becomes 160 x 100; 150 x 100 fits 1.33 times and stays as drawn; 400 x
    // 300 is halved to 200 x 150.
    const double fit = std::min(static_cast<double>(cell) / natW, static_cast<double>(cell) / natH);
    const double scale = fit >= 2.0 ? 2.0 : (fit >= 1.0 ? 1.0 : fit);
    if (scale == 1.0) {
        SDL_RWclose(rw);
        return natural;
    }
    // Rounding could take a very thin drawing to 0: 1000 x 2 at a scale of 0.2 gives a height of
    // 0.4, which is raised to 1.
    const int w = std::max(1, static_cast<int>(std::lround(natW * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(natH * scale)));
    // The first pass has read the stream, so it must go back to the start before the second.
    // Rasterising again from the vectors keeps edges sharp, which stretching the first surface
    // would not.
    SDL_RWseek(rw, 0, RW_SEEK_SET);
    Surface sized(IMG_LoadSizedSVG_RW(rw, w, h));
    SDL_RWclose(rw);
    if (!sized) {
        error = IMG_GetError();
        return nullptr;
    }
    return sized;
}

// A picture file at its own size when it fits the cell, else shrunk (smoothly) to fit.
Surface loadFitted(const fs::path& file, int cell, int& natW, int& natH, std::string& error) {
    Surface loaded(IMG_Load(file.c_str()));
    if (!loaded || loaded->w <= 0 || loaded->h <= 0) {
        error = loaded ? "empty image" : IMG_GetError();
        return nullptr;
    }
    // SDL_SoftStretchLinear needs 32-bit surfaces of the same format on both sides, while a PNG
    // may load as palette or 24-bit.
    Surface natural(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!natural) {
        error = SDL_GetError();
        return nullptr;
    }
    natW = natural->w;
    natH = natural->h;
    const double fit = std::min(static_cast<double>(cell) / natW, static_cast<double>(cell) / natH);
    // Unlike the SVG path, small pictures are never enlarged here.
    if (fit >= 1.0) return natural;
    const int w = std::max(1, static_cast<int>(std::lround(natW * fit)));
    const int h = std::max(1, static_cast<int>(std::lround(natH * fit)));
    Surface sized(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
    if (!sized || SDL_SoftStretchLinear(natural.get(), nullptr, sized.get(), nullptr) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    return sized;
}

std::string sizeText(int w, int h) {
    return std::to_string(w) + " x " + std::to_string(h);
}

} // namespace

// Collects the files, lays them out sheet by sheet and saves each sheet before starting the next.
// A picture that fails to load is noted and the run goes on; an empty or unreadable source, a
// failed SDL start or a sheet that cannot be saved ends it at once with 1.
int main(int argc, char** argv) {
    Options opt;
    if (!parseArgs(argc, argv, opt)) {
        usage();
        return 2;
    }
    std::error_code ec;
    if (!fs::is_directory(opt.source, ec)) {
        std::fprintf(stderr, "contact_sheet: %s is not a folder\n", opt.source.c_str());
        return 2;
    }
    std::vector<fs::path> files;
    // With the error code passed in, a folder that cannot be read ends the walk without throwing,
    // and the check below then stops the run instead of making sheets from part of the files. The
    // extension test is case-sensitive, so ".SVG" is not picked up.
    for (auto it = fs::recursive_directory_iterator(opt.source, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file() && it->path().extension() == (opt.png ? ".png" : ".svg"))
            files.push_back(it->path());
    }
    if (ec) {
        std::fprintf(stderr, "contact_sheet: cannot read %s: %s\n", opt.source.c_str(), ec.message().c_str());
        return 1;
    }
    // Directory order is unspecified; sorting gives the same sheets on each run and keeps a
    // folder's files together.
    std::sort(files.begin(), files.end());
    if (files.empty()) {
        std::fprintf(stderr, "contact_sheet: no %s files under %s\n", opt.png ? ".png" : ".svg",
                     opt.source.c_str());
        return 1;
    }
    fs::create_directories(opt.out, ec);
    if (ec) {
        std::fprintf(stderr, "contact_sheet: cannot create %s: %s\n", opt.out.c_str(), ec.message().c_str());
        return 1;
    }

    if (SDL_Init(0) != 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "contact_sheet: SDL start failed: %s\n", SDL_GetError());
        return 1;
    }
    IMG_Init(IMG_INIT_PNG);
    Faces nameFont(opt.font, {13, 12, 11, 10});
    Faces dirFont(opt.font, {11, 10, 9});
    Faces titleFont(opt.font, {18});
    // A missing font is only a warning: drawText returns at once without faces, and the pictures
    // are still laid out.
    if (!nameFont.ok() || !dirFont.ok() || !titleFont.ok()) {
        std::fprintf(stderr, "contact_sheet: cannot open font %s (%s); labels are left out\n",
                     opt.font.c_str(), TTF_GetError());
    }

    const fs::path base = labelBase(opt.source);
    const int cellW = opt.cell + 2 * kPad;
    const int cellH = opt.cell + 2 * kPad + kLabelH;
    const int perSheet = opt.columns * opt.rows;
    // Rounds up: 61 files at 30 a sheet give (61 + 29) / 30 = 3 sheets, the last with one image.
    const int sheets = (static_cast<int>(files.size()) + perSheet - 1) / perSheet;
    const SDL_Color ink{40, 30, 20, 255}, grey{120, 120, 120, 255}, red{200, 30, 30, 255};
    std::vector<std::string> failures;

    for (int sheet = 0; sheet < sheets; ++sheet) {
        const int first = sheet * perSheet;
        const int count = std::min(perSheet, static_cast<int>(files.size()) - first);
        // The page is only as tall as the rows it needs: 8 images in 6 columns take (8 + 5) / 6 =
        // 2 rows, so the last sheet has no empty rows below.
        const int rowsUsed = (count + opt.columns - 1) / opt.columns;
        Surface page(SDL_CreateRGBSurfaceWithFormat(0, cellW * opt.columns, kHeaderH + cellH * rowsUsed, 32,
                                                    SDL_PIXELFORMAT_RGBA32));
        if (!page) {
            std::fprintf(stderr, "contact_sheet: out of memory for a sheet\n");
            return 1;
        }
        SDL_FillRect(page.get(), nullptr, rgb(page.get(), 246, 242, 234));
        fill(page.get(), 0, 0, page->w, kHeaderH, rgb(page.get(), 59, 35, 20));
        const std::string title = fs::relative(opt.source, base, ec).string() + "  -  sheet " +
                                  std::to_string(sheet + 1) + " of " + std::to_string(sheets) + "  -  " +
                                  std::to_string(files.size()) + " images";
        drawText(page.get(), titleFont, title, SDL_Color{255, 246, 229, 255}, kPad, 8, page->w - 2 * kPad,
                 false);

        for (int k = 0; k < count; ++k) {
            const fs::path& file = files[static_cast<std::size_t>(first + k)];
            const std::string label = fs::relative(file, base, ec).string();
            // Cells fill from left to right, then down. With the defaults, k = 8 lands in column 2
            // of row 1, at x = 440 and y = 36 + 254 = 290.
            const int cx = (k % opt.columns) * cellW;
            const int cy = kHeaderH + (k / opt.columns) * cellH;
            fill(page.get(), cx + 2, cy + 2, cellW - 4, cellH - 4, rgb(page.get(), 255, 253, 247));

            int natW = 0, natH = 0;
            std::string error;
            // Both loaders return null and set error on failure. On success the natural size comes
            // back too, so the label shows the file's own size and not the fitted one.
            Surface pic = opt.png ? loadFitted(file, opt.cell, natW, natH, error)
                                  : renderFitted(file, opt.cell, natW, natH, error);
            const int boxX = cx + kPad, boxY = cy + kPad;
            if (pic) {
                const int px = boxX + (opt.cell - pic->w) / 2;
                const int py = boxY + (opt.cell - pic->h) / 2;
                // The order matters: the board goes down first and the picture is blended over it,
                // so the squares show through wherever the picture is transparent.
                checkerboard(page.get(), px, py, pic->w, pic->h);
                frame(page.get(), px, py, pic->w, pic->h, rgb(page.get(), 120, 170, 230));
                SDL_SetSurfaceBlendMode(pic.get(), SDL_BLENDMODE_BLEND);
                SDL_Rect dst{px, py, pic->w, pic->h};
                SDL_BlitSurface(pic.get(), nullptr, page.get(), &dst);
            } else {
                fill(page.get(), boxX, boxY, opt.cell, opt.cell, rgb(page.get(), 250, 210, 205));
                drawText(page.get(), nameFont, "cannot load", red, boxX + opt.cell / 2,
                         boxY + opt.cell / 2 - 8, opt.cell, true);
                // Kept until the end, so that the failures are listed together after the sheet
                // names and decide the exit code.
                failures.push_back(label + ": " + error);
            }
            const fs::path rel(label);
            const std::string folder = rel.parent_path().string() + "/";
            const std::string name = rel.filename().string() + (pic ? "   " + sizeText(natW, natH) : "");
            // The folder goes on the first line and the name with its size 14 pixels below, both
            // inside the kLabelH strip; a width of cellW - 8 keeps text 4 pixels off each cell
            // edge.
            const int labelY = cy + kPad + opt.cell + 2;
            drawText(page.get(), dirFont, folder, grey, cx + cellW / 2, labelY, cellW - 8, true);
            drawText(page.get(), nameFont, name, pic ? ink : red, cx + cellW / 2, labelY + 14, cellW - 8,
                     true);
        }

        char fileName[32];
        // Two digits are a minimum, so sheet 100 becomes "sheet_100.png"; the buffer has room for
        // any int.
        std::snprintf(fileName, sizeof fileName, "sheet_%02d.png", sheet + 1);
        const fs::path outFile = opt.out / fileName;
        if (IMG_SavePNG(page.get(), outFile.c_str()) != 0) {
            std::fprintf(stderr, "contact_sheet: cannot write %s: %s\n", outFile.c_str(), IMG_GetError());
            return 1;
        }
        std::printf("%s (%d images)\n", outFile.c_str(), count);
    }

    for (const auto& f : failures)
        std::fprintf(stderr, "failed: %s\n", f.c_str());
    // These objects live until main returns, so their fonts are closed by hand here, before
    // TTF_Quit shuts the library down.
    nameFont.sizes.clear();
    dirFont.sizes.clear();
    titleFont.sizes.clear();
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
    return failures.empty() ? 0 : 1;
}
