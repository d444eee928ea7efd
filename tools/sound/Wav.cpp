/*
 * Turns a float track into 16-bit samples and lays them out behind a 44-byte header in memory, so
 * the file goes out in a single write. Numbers are split into bytes by shifting, which keeps the
 * output little-endian on any host.
 */
#include "tools/sound/Wav.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace synth {
namespace {

void put16(std::vector<unsigned char>& out, std::uint32_t v) {
    out.push_back(static_cast<unsigned char>(v & 0xff));
    out.push_back(static_cast<unsigned char>((v >> 8) & 0xff));
}
void put32(std::vector<unsigned char>& out, std::uint32_t v) {
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}
void tag(std::vector<unsigned char>& out, const char* t) {
    out.insert(out.end(), t, t + 4);
}

} // namespace

std::vector<std::int16_t> toPcm16(const Track& track) {
    std::vector<std::int16_t> pcm;
    pcm.reserve(track.samples().size());
    for (float v : track.samples()) {
        const float c = std::clamp(v, -1.0f, 1.0f);
        // Scaling by 32767 keeps both ends in range: 1.0 gives 32767 and -1.0 gives -32767.
        pcm.push_back(static_cast<std::int16_t>(std::lround(c * 32767.0f)));
    }
    return pcm;
}

bool writeWav(const std::string& path, const Track& track) {
    const auto pcm = toPcm16(track);
    const auto dataBytes = static_cast<std::uint32_t>(pcm.size() * 2);
    const auto rate = static_cast<std::uint32_t>(track.rate());
    std::vector<unsigned char> out;
    out.reserve(44 + dataBytes);
    tag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field: 44 - 8 = 36 header bytes plus the data.
    put32(out, 36 + dataBytes);
    tag(out, "WAVE");
    tag(out, "fmt ");
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, 1); // mono
    put32(out, rate);
    put32(out, rate * 2);
    put16(out, 2);
    put16(out, 16);
    tag(out, "data");
    put32(out, dataBytes);
    for (std::int16_t s : pcm)
        put16(out, static_cast<std::uint16_t>(s));

    // Write next to the target and rename, so an interrupted build never leaves half a file.
    const std::string tmp = path + ".tmp";
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    // fclose flushes what is still buffered, so its failure counts too; testing it first closes
    // the file even after a short write.
    if (std::fclose(f) != 0 || !ok) {
        std::remove(tmp.c_str());
        return false;
    }
    return std::rename(tmp.c_str(), path.c_str()) == 0;
}

} // namespace synth
