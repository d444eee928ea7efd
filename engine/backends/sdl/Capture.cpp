#include <SDL.h>
#include <SDL_image.h>

#include "engine/backends/Backend.hpp"
#include "engine/core/Log.hpp"

namespace eng {

std::uint32_t Capture::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    const std::uint8_t* p =
        &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
           (static_cast<std::uint32_t>(p[2]) << 8) | p[3];
}

bool writePng(const Capture& f, const std::string& path) {
    if (f.width <= 0 || f.height <= 0) {
        logError("no frame to write to " + path);
        return false;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(f.rgba.data()), f.width,
                                                        f.height, 32, f.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        logError(std::string("cannot wrap the frame: ") + SDL_GetError());
        return false;
    }
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) logError("cannot write " + path + ": " + IMG_GetError());
    SDL_FreeSurface(s);
    return ok;
}

bool Backend::screenshot(const std::string& path) {
    return writePng(capture(), path);
}

} // namespace eng
