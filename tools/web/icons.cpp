// The page's icons, rendered from the game's icon master by the same SVG rasteriser the game
// draws with:
//   icons MASTER.svg SITE_DIR
// writes SITE_DIR/favicon.ico (16, 32 and 48 pixels), SITE_DIR/apple-touch-icon.png (180, no
// transparent corners: the phone rounds them itself) and, for the web app manifest,
// SITE_DIR/icons/icon-192.png, icon-512.png and icon-maskable-512.png (the drawing inside the
// round safe zone over a full-bleed background, for launchers that cut icons to their own shape).
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string master;

SDL_Surface* render(int px) {
    SDL_RWops* rw = SDL_RWFromConstMem(master.data(), static_cast<int>(master.size()));
    if (!rw) return nullptr;
    SDL_Surface* raw = IMG_LoadSizedSVG_RW(rw, px, px);
    SDL_RWclose(rw);
    if (!raw) return nullptr;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    return s;
}

SDL_Color pixelAt(SDL_Surface* s, int x, int y) {
    const auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
    const std::uint8_t* p = row + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

// The drawing at `scale` of the canvas in its middle, over a background that carries on the
// icon's own: the colours just inside its top and bottom edges, blended from top to bottom.
SDL_Surface* fullBleed(int px, double scale) {
    SDL_Surface* probe = render(px);
    SDL_Surface* inner = render(std::max(1, static_cast<int>(px * scale + 0.5)));
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, px, px, 32, SDL_PIXELFORMAT_RGBA32);
    if (!probe || !inner || !out) {
        SDL_FreeSurface(probe);
        SDL_FreeSurface(inner);
        SDL_FreeSurface(out);
        return nullptr;
    }
    const SDL_Color top = pixelAt(probe, px / 2, px * 6 / 100);
    const SDL_Color bottom = pixelAt(probe, px / 2, px * 94 / 100);
    for (int y = 0; y < px; ++y) {
        const double k = px > 1 ? static_cast<double>(y) / (px - 1) : 0;
        auto mix = [k](std::uint8_t a, std::uint8_t b) {
            return static_cast<std::uint8_t>(a + (b - a) * k + 0.5);
        };
        SDL_Rect line{0, y, px, 1};
        SDL_FillRect(
            out, &line,
            SDL_MapRGBA(out->format, mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b), 255));
    }
    SDL_SetSurfaceBlendMode(inner, SDL_BLENDMODE_BLEND);
    SDL_Rect at{(px - inner->w) / 2, (px - inner->h) / 2, inner->w, inner->h};
    SDL_BlitSurface(inner, nullptr, out, &at);
    SDL_FreeSurface(probe);
    SDL_FreeSurface(inner);
    return out;
}

bool save(SDL_Surface* s, const fs::path& file) {
    const bool ok = s && IMG_SavePNG(s, file.string().c_str()) == 0;
    if (!ok) std::fprintf(stderr, "icons: cannot write %s: %s\n", file.c_str(), SDL_GetError());
    SDL_FreeSurface(s);
    return ok;
}

std::vector<char> readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void put16(std::vector<char>& out, unsigned v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>((v >> 8) & 0xff));
}
void put32(std::vector<char>& out, std::uint32_t v) {
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

// An icon file of PNG images, as every current browser reads them.
bool writeIco(const fs::path& file, const std::vector<int>& sizes, const fs::path& scratch) {
    std::vector<std::vector<char>> pngs;
    for (int px : sizes) {
        const fs::path part = scratch / ("favicon-" + std::to_string(px) + ".png");
        if (!save(render(px), part)) return false;
        pngs.push_back(readFile(part));
        fs::remove(part);
    }
    std::vector<char> out;
    put16(out, 0);
    put16(out, 1); // an icon
    put16(out, static_cast<unsigned>(sizes.size()));
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(sizes.size());
    for (size_t i = 0; i < sizes.size(); ++i) {
        out.push_back(static_cast<char>(sizes[i] >= 256 ? 0 : sizes[i]));
        out.push_back(static_cast<char>(sizes[i] >= 256 ? 0 : sizes[i]));
        out.push_back(0); // no palette
        out.push_back(0);
        put16(out, 1);  // colour planes
        put16(out, 32); // bits a pixel
        put32(out, static_cast<std::uint32_t>(pngs[i].size()));
        put32(out, offset);
        offset += static_cast<std::uint32_t>(pngs[i].size());
    }
    for (const auto& p : pngs)
        out.insert(out.end(), p.begin(), p.end());
    std::ofstream f(file, std::ios::binary);
    f.write(out.data(), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(f);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s MASTER.svg SITE_DIR\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    master.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (master.empty()) {
        std::fprintf(stderr, "icons: cannot read %s\n", argv[1]);
        return 1;
    }
    const fs::path site = argv[2];
    std::error_code ec;
    fs::create_directories(site / "icons", ec);
    // The launcher's safe zone is the middle circle of 80% of the icon: the master's rounded
    // corners reach 0.59 of its size from the middle, so it is drawn at 0.66.
    const bool ok = writeIco(site / "favicon.ico", {16, 32, 48}, site / "icons") &&
                    save(fullBleed(180, 0.9), site / "apple-touch-icon.png") &&
                    save(render(192), site / "icons" / "icon-192.png") &&
                    save(render(512), site / "icons" / "icon-512.png") &&
                    save(fullBleed(512, 0.66), site / "icons" / "icon-maskable-512.png");
    return ok ? 0 : 1;
}
