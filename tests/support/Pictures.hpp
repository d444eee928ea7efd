#pragma once
// Small real picture files for tests that show downloaded pictures.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "engine/backends/Backend.hpp"

namespace testsupport {

// A w x h PNG of one colour, as bytes.
inline std::string solidPng(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    eng::Capture c;
    c.width = w;
    c.height = h;
    c.rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    for (size_t i = 0; i < c.rgba.size(); i += 4) {
        c.rgba[i] = r;
        c.rgba[i + 1] = g;
        c.rgba[i + 2] = b;
        c.rgba[i + 3] = 255;
    }
    static int serial = 0;
    const auto path =
        std::filesystem::temp_directory_path() /
        ("grubbly-solid-" + std::to_string(::getpid()) + "-" + std::to_string(++serial) + ".png");
    if (!eng::writePng(c, path.string())) return {};
    std::ifstream in(path, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), {}};
    std::error_code ec;
    std::filesystem::remove(path, ec);
    return bytes;
}

// Only a PNG's signature and header, announcing a picture of w x h pixels: enough to be taken
// for a huge image by anything that trusts the header.
inline std::string pngHeaderOnly(std::uint32_t w, std::uint32_t h) {
    std::string s("\x89PNG\r\n\x1a\n", 8);
    auto be32 = [&s](std::uint32_t v) {
        for (int i = 3; i >= 0; --i)
            s += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    be32(13);
    s += "IHDR";
    be32(w);
    be32(h);
    s += std::string("\x08\x06\x00\x00\x00", 5); // 8-bit RGBA
    be32(0);                                     // a CRC nobody gets to check
    return s;
}

inline void writeFile(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

} // namespace testsupport
