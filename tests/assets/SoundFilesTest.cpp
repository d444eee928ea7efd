// The synthesised sounds as the build wrote them, and the day tune's loop.
#include "assets/MediaFiles.hpp"
#include "tools/sound/Sounds.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Pcm {
    int rate = 0;
    std::vector<std::int16_t> samples;
};

// Reads a generated WAV as SDL sees it; fails the test when it is not 16-bit mono.
Pcm readWav(const fs::path& file) {
    Pcm pcm;
    SDL_AudioSpec opts;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    if (!SDL_LoadWAV(file.c_str(), &opts, &buf, &len)) {
        ADD_FAILURE() << file << ": " << SDL_GetError();
        return pcm;
    }
    EXPECT_EQ(opts.format, AUDIO_S16LSB) << file;
    EXPECT_EQ(opts.channels, 1) << file;
    pcm.rate = opts.freq;
    pcm.samples.resize(len / 2);
    std::copy_n(reinterpret_cast<const std::int16_t*>(buf), pcm.samples.size(), pcm.samples.data());
    SDL_FreeWAV(buf);
    return pcm;
}

} // namespace

// Played looped, the file must sound exactly like the tune running on forever: the notes that
// ring past the end come back at the start, so there is no click at the seam.
TEST(SoundFiles, DayTuneLoopIsOneCycleOfEndlessPlayback) {
    const auto loop = synth::dayTune(true, 1, false);
    const auto run = synth::dayTune(false, 3, false);
    const auto n = loop.size();
    ASSERT_EQ(run.size(), 3 * n);
    EXPECT_GE(static_cast<double>(n) / loop.rate(), 30.0);

    float worst = 0.0f;
    std::int64_t at = 0;
    for (std::int64_t i = 0; i < n; ++i) {
        const float d = std::fabs(loop.samples()[static_cast<std::size_t>(i)] -
                                  run.samples()[static_cast<std::size_t>(n + i)]);
        if (d > worst) worst = d, at = i;
    }
    EXPECT_LT(worst, 1e-4f * loop.peak()) << "loop differs from endless playback at sample " << at;

    // And the written file joins up the same way: across the seam the step and the slope are no
    // larger than the largest inside the tune.
    const Pcm file = readWav(fs::path(GRUBBLY_BUILD_MEDIA) / "audio" / "bgm_1.wav");
    ASSERT_GT(file.samples.size(), 2u);
    const auto& s = file.samples;
    const std::size_t m = s.size();
    auto step = [&](std::size_t i) { return std::abs(int(s[(i + 1) % m]) - int(s[i])); };
    auto bend = [&](std::size_t i) {
        return std::abs(int(s[(i + 2) % m]) - 2 * int(s[(i + 1) % m]) + int(s[i]));
    };
    int maxStep = 0, maxBend = 0;
    for (std::size_t i = 0; i + 2 < m; ++i)
        maxStep = std::max(maxStep, step(i)), maxBend = std::max(maxBend, bend(i));
    EXPECT_LE(step(m - 1), maxStep);
    EXPECT_LE(bend(m - 2), maxBend);
    EXPECT_LE(bend(m - 1), maxBend);
}

TEST(SoundFiles, EverySoundIsAudibleUnclippedAndTheRightLength) {
    const struct {
        const char* name;
        double minSec, maxSec;
        bool oneShot; // starts and ends in silence
    } cases[] = {
        {"button-pause", 0.03, 0.2, true}, {"bgm_1", 30.0, 60.0, false},     {"day-end", 1.5, 5.0, true},
        {"cashRegister", 0.5, 3.0, true},  {"dailyrewards", 0.5, 3.0, true},
    };
    ASSERT_EQ(std::size(cases), synth::allSounds().size());
    assets_test::ensureSdl();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Pcm pcm = readWav(fs::path(GRUBBLY_BUILD_MEDIA) / "audio" / (std::string(c.name) + ".wav"));
        ASSERT_FALSE(pcm.samples.empty());
        EXPECT_TRUE(pcm.rate == 22050 || pcm.rate == 44100) << pcm.rate;
        const double sec = static_cast<double>(pcm.samples.size()) / pcm.rate;
        EXPECT_GE(sec, c.minSec);
        EXPECT_LE(sec, c.maxSec);
        int peak = 0;
        for (auto v : pcm.samples)
            peak = std::max(peak, std::abs(int(v)));
        EXPECT_GT(peak, 16000) << "too quiet";
        EXPECT_LT(peak, 32767) << "clipped";
        if (c.oneShot) {
            EXPECT_LT(std::abs(int(pcm.samples.front())), 200) << "click at the start";
            EXPECT_LT(std::abs(int(pcm.samples.back())), 200) << "click at the end";
        }
    }
}
