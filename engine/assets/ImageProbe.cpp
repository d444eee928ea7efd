#include "engine/assets/ImageProbe.hpp"

#include <cstdint>
#include <fstream>
#include <functional>

namespace eng {
namespace {

// Reads `n` bytes at `offset` into `out`; false when the source has fewer.
using ReadAt = std::function<bool(std::uint64_t offset, std::size_t n, unsigned char* out)>;

unsigned be16(const unsigned char* p) {
    return (static_cast<unsigned>(p[0]) << 8) | p[1];
}
std::uint32_t be32(const unsigned char* p) {
    return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
           (static_cast<std::uint32_t>(p[2]) << 8) | p[3];
}

std::optional<ImageInfo> sized(ImageFormat f, std::uint32_t w, std::uint32_t h) {
    // PNG allows up to 2^31-1; anything past int range is refused rather than wrapped.
    if (w == 0 || h == 0 || w > 0x7fffffffu || h > 0x7fffffffu) return std::nullopt;
    return ImageInfo{f, static_cast<int>(w), static_cast<int>(h)};
}

std::optional<ImageInfo> probePng(const ReadAt& read) {
    // Signature, then the first chunk must be IHDR: length 13, type, width, height.
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    unsigned char h[24];
    if (!read(0, sizeof h, h)) return std::nullopt;
    for (int i = 0; i < 8; ++i)
        if (h[i] != sig[i]) return std::nullopt;
    if (be32(h + 8) != 13 || h[12] != 'I' || h[13] != 'H' || h[14] != 'D' || h[15] != 'R')
        return std::nullopt;
    return sized(ImageFormat::Png, be32(h + 16), be32(h + 20));
}

std::optional<ImageInfo> probeJpeg(const ReadAt& read) {
    unsigned char b[2];
    if (!read(0, 2, b) || b[0] != 0xFF || b[1] != 0xD8) return std::nullopt;
    std::uint64_t at = 2;
    // Walk the segments up to the frame header; a few hundred is far more than any real file has.
    for (int segments = 0; segments < 1000; ++segments) {
        if (!read(at, 1, b) || b[0] != 0xFF) return std::nullopt;
        unsigned char marker = 0xFF;
        while (marker == 0xFF) { // fill bytes
            if (!read(++at, 1, &marker)) return std::nullopt;
        }
        ++at;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue; // no length
        if (marker == 0xD9 || marker == 0xDA) return std::nullopt;          // image data before a frame
        if (!read(at, 2, b)) return std::nullopt;
        const unsigned length = be16(b);
        if (length < 2) return std::nullopt;
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            unsigned char f[5]; // precision, height, width
            if (length < 7 || !read(at + 2, 5, f)) return std::nullopt;
            return sized(ImageFormat::Jpeg, be16(f + 3), be16(f + 1));
        }
        at += length;
    }
    return std::nullopt;
}

std::optional<ImageInfo> probeWith(const ReadAt& read) {
    if (auto png = probePng(read)) return png;
    return probeJpeg(read);
}

} // namespace

std::optional<ImageInfo> probeImage(std::string_view bytes) {
    return probeWith([bytes](std::uint64_t offset, std::size_t n, unsigned char* out) {
        if (offset > bytes.size() || bytes.size() - offset < n) return false;
        for (std::size_t i = 0; i < n; ++i)
            out[i] = static_cast<unsigned char>(bytes[offset + i]);
        return true;
    });
}

std::optional<ImageInfo> probeImageFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return probeWith([&in](std::uint64_t offset, std::size_t n, unsigned char* out) {
        in.clear();
        in.seekg(static_cast<std::streamoff>(offset));
        in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(n));
        return in.gcount() == static_cast<std::streamsize>(n);
    });
}

bool isAcceptableOutsideImage(const std::string& path) {
    const auto info = probeImageFile(path);
    return info && info->width <= kMaxOutsideImageSide && info->height <= kMaxOutsideImageSide;
}

} // namespace eng
