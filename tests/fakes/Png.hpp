/*
 * Builds a PNG in memory from a function that gives the colour of a pixel, and uses that to draw a
 * face per id. makePng lays out the raw rows, wraps them in a zlib stream and puts that between
 * the header and end chunks, with put32 and crc32 supplying the big-endian numbers and chunk
 * checksums. facePng only supplies the colour function.
 */
#pragma once
// A minimal PNG writer for the fake servers' profile pictures: RGBA, unfiltered rows, stored
// (uncompressed) deflate blocks. Small pictures only; no library needed.
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

namespace fakes {

inline std::uint32_t crc32(const std::string& data) {
    static std::uint32_t table[256] = {};
    // Entry 0 is 0 even in a finished table, so entry 1 is the one that tells whether it has been
    // filled.
    if (!table[1])
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[n] = c;
        }
    std::uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : data)
        c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

inline void put32(std::string& s, std::uint32_t v) {
    for (int i = 3; i >= 0; --i)
        s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// pixel(x, y) returns 0xRRGGBBAA.
inline std::string makePng(int w, int h, const std::function<std::uint32_t(int, int)>& pixel) {
    std::string raw;
    for (int y = 0; y < h; ++y) {
        // Each row starts with filter type 0, no filtering.
        raw += '\0';
        for (int x = 0; x < w; ++x)
            put32(raw, pixel(x, y));
    }
    std::string z = "\x78\x01";
    for (std::size_t at = 0; at < raw.size() || raw.empty();) {
        // A stored block holds at most 65535 bytes, as its length has 16 bits. The length goes low
        // byte first, then its complement: a 100 by 100 picture has 40100 raw bytes, written A4 9C
        // 5B 63 in a single last block.
        const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
        const bool last = at + n >= raw.size();
        z += static_cast<char>(last ? 1 : 0);
        z += static_cast<char>(n & 0xFF);
        z += static_cast<char>(n >> 8);
        z += static_cast<char>(~n & 0xFF);
        z += static_cast<char>((~n >> 8) & 0xFF);
        z.append(raw, at, n);
        at += n;
        if (raw.empty()) break;
    }
    // Adler-32 over the uncompressed bytes, stored high byte first, unlike the block lengths.
    std::uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    put32(z, (b << 16) | a);
    auto chunk = [](std::string& out, const char* type, const std::string& data) {
        put32(out, static_cast<std::uint32_t>(data.size()));
        // The checksum covers the type and the data but not the length.
        const std::string body = std::string(type, 4) + data;
        out += body;
        put32(out, crc32(body));
    };
    std::string ihdr;
    put32(ihdr, static_cast<std::uint32_t>(w));
    put32(ihdr, static_cast<std::uint32_t>(h));
    // The explicit 5 keeps the zero bytes, which would otherwise end the literal.
    ihdr += std::string("\x08\x06\x00\x00\x00", 5);
    std::string png = "\x89PNG\r\n\x1a\n";
    chunk(png, "IHDR", ihdr);
    chunk(png, "IDAT", z);
    chunk(png, "IEND", "");
    return png;
}

// A friendly round face on a coloured ground, the colour picked by the id.
inline std::string facePng(const std::string& id, int size = 100) {
    std::uint32_t hsh = 2166136261u;
    for (unsigned char c : id)
        hsh = (hsh ^ c) * 16777619u;
    // Each colour channel lands between 100 and 227, and the alpha is opaque.
    const std::uint32_t ground = ((hsh & 0x7F) + 100) << 24 | (((hsh >> 8) & 0x7F) + 100) << 16 |
                                 (((hsh >> 16) & 0x7F) + 100) << 8 | 0xFF;
    return makePng(size, size, [&](int x, int y) -> std::uint32_t {
        const float u = (x + 0.5f) / size - 0.5f, v = (y + 0.5f) / size - 0.5f;
        const float r2 = u * u + v * v;
        auto near = [&](float cx, float cy, float r) {
            return (u - cx) * (u - cx) + (v - cy) * (v - cy) < r * r;
        };
        // The first match wins, so the order is the layering: outside radius 0.4 is ground, then
        // comes the rim, then the features, then the skin.
        if (r2 > 0.16f) return ground;
        if (r2 > 0.145f) return 0x5C3A1EFF; // outline
        if (near(-0.12f, -0.07f, 0.04f) || near(0.12f, -0.07f, 0.04f)) return 0x3A2412FF;
        if (std::abs(v - (0.07f + 2.2f * u * u)) < 0.025f && std::abs(u) < 0.17f) return 0xB03A2EFF; // smile
        return 0xF6D2A8FF;
    });
}

} // namespace fakes
