#include <SDL.h>
#include <SDL_image.h>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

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

namespace {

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

// The bytes written whole under a temporary name and renamed over path only then, so a full disk
// or a short write never leaves a picture that looks written.
bool writeWhole(const std::vector<std::uint8_t>& bytes, const std::string& path, std::string& why) {
    const std::string tmp = path + ".part" + std::to_string(::getpid());
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        why = std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    int err = written ? 0 : errno;
    if (std::fflush(f) != 0 && !err) err = errno;
    if (std::fclose(f) != 0 && !err) err = errno;
    std::error_code ec;
    if (written && !err) std::filesystem::rename(tmp, path, ec);
    if (!written || err || ec) {
        why = ec ? ec.message() : std::strerror(err ? err : EIO);
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

} // namespace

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
    MemoryOut out;
    SDL_RWops* rw = memoryStream(out);
    bool ok = rw && IMG_SavePNG_RW(s, rw, 1) == 0 && !out.bytes.empty();
    SDL_FreeSurface(s);
    if (!ok) {
        logError("cannot encode " + path + ": " + IMG_GetError());
        return false;
    }
    std::string why;
    ok = writeWhole(out.bytes, path, why);
    if (!ok) logError("cannot write " + path + ": " + why);
    return ok;
}

bool Backend::screenshot(const std::string& path) {
    return writePng(capture(), path);
}

} // namespace eng
