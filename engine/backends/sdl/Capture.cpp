#include <unistd.h>

#if defined(__EMSCRIPTEN__)
#include <SDL.h>
#include <SDL_image.h>
#else
#include <png.h>
#include <zlib.h>
#endif

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/backends/Backend.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/Files.hpp"

namespace eng {

std::uint32_t Capture::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    const std::uint8_t* p =
        &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
           (static_cast<std::uint32_t>(p[2]) << 8) | p[3];
}

namespace {

#if defined(__EMSCRIPTEN__)
// The page has no libpng; SDL_image encodes (shots there are rare and small).
// An SDL stream that collects what is written into memory, so the PNG can be written to disk by
// code that checks every byte.
struct MemoryOut {
    std::vector<std::uint8_t> bytes;
    Sint64 at = 0;
};

SDL_RWops* memoryStream(MemoryOut& out) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &out;
    rw->size = [](SDL_RWops* c) -> Sint64 {
        return static_cast<Sint64>(static_cast<MemoryOut*>(c->hidden.unknown.data1)->bytes.size());
    };
    rw->seek = [](SDL_RWops* c, Sint64 offset, int whence) -> Sint64 {
        auto& m = *static_cast<MemoryOut*>(c->hidden.unknown.data1);
        const Sint64 base = whence == RW_SEEK_SET   ? 0
                            : whence == RW_SEEK_CUR ? m.at
                                                    : static_cast<Sint64>(m.bytes.size());
        if (base + offset < 0) return -1;
        m.at = base + offset;
        return m.at;
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* c, const void* p, size_t size, size_t n) -> size_t {
        auto& m = *static_cast<MemoryOut*>(c->hidden.unknown.data1);
        const size_t len = size * n;
        const auto end = static_cast<size_t>(m.at) + len;
        if (m.bytes.size() < end) m.bytes.resize(end);
        std::memcpy(m.bytes.data() + m.at, p, len);
        m.at = static_cast<Sint64>(end);
        return n;
    };
    rw->close = [](SDL_RWops* c) -> int {
        SDL_FreeRW(c);
        return 0;
    };
    return rw;
}

bool encodePng(const Capture& f, std::vector<std::uint8_t>& bytes) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(f.rgba.data()), f.width,
                                                        f.height, 32, f.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    MemoryOut out;
    SDL_RWops* rw = memoryStream(out);
    const bool ok = rw && IMG_SavePNG_RW(s, rw, 1) == 0;
    SDL_FreeSurface(s);
    bytes = std::move(out.bytes);
    return ok;
}
#else
// libpng writing into memory, so the file can be written by code that checks every byte.
struct PngWriter {
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::vector<std::uint8_t> bytes;
    ~PngWriter() { png_destroy_write_struct(&png, info ? &info : nullptr); }
};

void pngError(png_structp png, png_const_charp message) {
    logError(std::string("png: ") + message);
    std::longjmp(png_jmpbuf(png), 1);
}
void pngWarning(png_structp, png_const_charp) {}
void pngWrite(png_structp png, png_bytep data, png_size_t n) {
    auto& out = static_cast<PngWriter*>(png_get_io_ptr(png))->bytes;
    out.insert(out.end(), data, data + n);
}
void pngFlush(png_structp) {}

// The frame as a PNG. Shots are for looking at and comparing, not for shipping: the fastest level
// costs a few percent in size and encodes several times faster than the default (a tablet's frame
// spent half its time in zlib).
bool encodeWith(const Capture& f, PngWriter& w) {
    w.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
    if (w.png) w.info = png_create_info_struct(w.png);
    if (!w.info) return false;
    if (setjmp(png_jmpbuf(w.png))) return false;
    png_set_write_fn(w.png, &w, pngWrite, pngFlush);
    png_set_compression_level(w.png, Z_BEST_SPEED);
    png_set_filter(w.png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_set_IHDR(w.png, w.info, static_cast<png_uint_32>(f.width), static_cast<png_uint_32>(f.height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE,
                 PNG_FILTER_TYPE_BASE);
    png_write_info(w.png, w.info);
    for (int y = 0; y < f.height; ++y)
        png_write_row(w.png, f.rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(f.width) * 4);
    png_write_end(w.png, nullptr);
    return true;
}

bool encodePng(const Capture& f, std::vector<std::uint8_t>& bytes) {
    PngWriter w;
    const bool ok = encodeWith(f, w);
    bytes = std::move(w.bytes);
    return ok;
}
#endif

// The bytes written whole under a temporary name of their own and renamed over path only then, so
// a full disk or a short write never leaves a picture that looks written, and a device node or a
// link at path is never replaced.
bool writeWhole(const std::vector<std::uint8_t>& bytes, const std::string& path, std::string& why) {
    return writeFileAtomically(
        path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), why);
}

} // namespace

bool writePng(const Capture& f, const std::string& path) {
    if (f.width <= 0 || f.height <= 0 ||
        f.rgba.size() < static_cast<size_t>(f.width) * static_cast<size_t>(f.height) * 4) {
        logError("no frame to write to " + path);
        return false;
    }
    std::vector<std::uint8_t> bytes;
    if (!encodePng(f, bytes) || bytes.empty()) {
        logError("cannot encode " + path);
        return false;
    }
    std::string why;
    const bool ok = writeWhole(bytes, path, why);
    if (!ok) logError("cannot write " + path + ": " + why);
    return ok;
}

bool Backend::screenshot(const std::string& path) {
    return writePng(capture(), path);
}

} // namespace eng
