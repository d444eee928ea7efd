// The two steps of OAuth 1.0a that need cryptography, in a page without OpenSSL: HMAC-SHA1
// (RFC 2104 over FIPS 180-4's SHA-1) and a nonce from the browser's random source.
#include "services/microblog/OAuth1.hpp"

#include <unistd.h>

#include <array>
#include <cstdint>
#include <random>
#include <string>

namespace svc::oauth1 {
namespace {

using Digest = std::array<unsigned char, 20>;

// n must be from 1 to 31: with 0 the right shift would be by the full 32 bits, which is undefined.
// The calls here use 1, 5 and 30.
std::uint32_t rotl(std::uint32_t x, int n) {
    return (x << n) | (x >> (32 - n));
}

Digest sha1(std::string_view data) {
    std::uint32_t h[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
    std::string m(data);
    // Counted from the data before any padding, because the length field covers the message alone.
    const std::uint64_t bits = static_cast<std::uint64_t>(data.size()) * 8;
    m += static_cast<char>(0x80);
    // Leaves room for the 8 length bytes at the end of a 64-byte block. A 3-byte message becomes 4
    // with the 0x80, 56 with 52 zeros and 64 with the length; a 56-byte one no longer fits and
    // grows to 128, two blocks.
    while (m.size() % 64 != 56)
        m += '\0';
    for (int i = 7; i >= 0; --i)
        m += static_cast<char>((bits >> (8 * i)) & 0xFF);
    for (std::size_t off = 0; off < m.size(); off += 64) {
        std::uint32_t w[80];
        for (int i = 0; i < 16; ++i) {
            // Read as unsigned bytes, since a plain char may be signed and a byte over 127 would
            // then spread ones over the higher bits. Words are put together high byte first on any
            // machine.
            const auto* p = reinterpret_cast<const unsigned char*>(m.data() + off + 4 * i);
            w[i] =
                (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
        }
        for (int i = 16; i < 80; ++i)
            w[i] = rotl(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
        std::uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
        for (int i = 0; i < 80; ++i) {
            std::uint32_t f, k;
            if (i < 20) {
                f = (b & c) | (~b & d);
                k = 0x5A827999;
            } else if (i < 40) {
                f = b ^ c ^ d;
                k = 0x6ED9EBA1;
            } else if (i < 60) {
                f = (b & c) | (b & d) | (c & d);
                k = 0x8F1BBCDC;
            } else {
                f = b ^ c ^ d;
                k = 0xCA62C1D6;
            }
            // The sum wraps modulo 2^32, as SHA-1 requires. It is taken before the shuffle below,
            // which overwrites the a and e it reads.
            const std::uint32_t t = rotl(a, 5) + f + e + k + w[i];
            e = d;
            d = c;
            c = rotl(b, 30);
            b = a;
            a = t;
        }
        h[0] += a;
        h[1] += b;
        h[2] += c;
        h[3] += d;
        h[4] += e;
    }
    Digest out;
    // Writes each word high byte first: i = 5 takes h[1] shifted right by 16, the second byte of
    // the second word.
    for (int i = 0; i < 20; ++i)
        out[static_cast<std::size_t>(i)] = static_cast<unsigned char>(h[i / 4] >> (24 - 8 * (i % 4)));
    return out;
}

// Each group of three bytes gives four characters; bytes past the end count as zero and show as
// '='. A 20-byte digest makes six full groups and one of two bytes: 28 characters, the last a
// single '='.
std::string base64(const unsigned char* p, std::size_t n) {
    static const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < n; i += 3) {
        const std::uint32_t v = (std::uint32_t{p[i]} << 16) | (i + 1 < n ? std::uint32_t{p[i + 1]} << 8 : 0) |
                                (i + 2 < n ? std::uint32_t{p[i + 2]} : 0);
        out += abc[(v >> 18) & 63];
        out += abc[(v >> 12) & 63];
        out += i + 1 < n ? abc[(v >> 6) & 63] : '=';
        out += i + 2 < n ? abc[v & 63] : '=';
    }
    return out;
}

} // namespace

// Must give the same text as the OpenSSL version for the same input. A key over 64 bytes is
// replaced by its 20-byte digest, one of exactly 64 is used as it is, and shorter ones are filled
// with zeros to the block size.
std::string hmacSha1Base64(std::string_view key, std::string_view text) {
    std::string k(key);
    if (k.size() > 64) {
        const Digest d = sha1(k);
        k.assign(d.begin(), d.end());
    }
    k.resize(64, '\0');
    std::string inner(64, '\0'), outer(64, '\0');
    for (int i = 0; i < 64; ++i) {
        inner[static_cast<std::size_t>(i)] = static_cast<char>(k[static_cast<std::size_t>(i)] ^ 0x36);
        outer[static_cast<std::size_t>(i)] = static_cast<char>(k[static_cast<std::size_t>(i)] ^ 0x5c);
    }
    const Digest in = sha1(inner + std::string(text));
    // The inner digest goes in as its 20 raw bytes, not as hex or base64 text.
    const Digest mac = sha1(outer + std::string(in.begin(), in.end()));
    return base64(mac.data(), mac.size());
}

std::string makeNonce() {
    unsigned char bytes[16];
    // The page's getentropy is the browser's crypto.getRandomValues.
    if (getentropy(bytes, sizeof bytes) != 0) {
        std::random_device rd;
        for (auto& b : bytes)
            b = static_cast<unsigned char>(rd());
    }
    static const char* hex = "0123456789abcdef";
    std::string out;
    // Two digits a byte, high half first, so 0x0f gives "0f" and the 16 bytes always make 32
    // characters.
    for (unsigned char b : bytes) {
        out += hex[b >> 4];
        out += hex[b & 15];
    }
    return out;
}

} // namespace svc::oauth1
