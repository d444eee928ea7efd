#pragma once
// 64-bit FNV-1a: cheap, and plenty to tell one master's bytes, one cache key or one frame's draw
// list from another. Not for anything an adversary chooses to collide.
#include <cstdint>
#include <string_view>

namespace eng {

inline constexpr std::uint64_t kHashSeed = 14695981039346656037ull;

// Continues from h, so a value can be hashed in parts.
inline std::uint64_t hashBytes(std::string_view bytes, std::uint64_t h = kHashSeed) {
    for (const unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

} // namespace eng
