// The mixer backend on SDL's dummy audio driver, with the sounds the build synthesises.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/audio/NullAudio.hpp"
#include "engine/audio/SoundFiles.hpp"
#include "engine/backends/sdl/SdlAudio.hpp"
#include "engine/core/Log.hpp"

TEST(SdlAudio, PlaysFadesAndSurvivesMissingSounds) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (eng::resolveSoundFile("media/audio/bgm_1.mp3").empty()) GTEST_SKIP() << "sounds not built";
    auto audio = eng::makeSdlAudio();
    auto* mixer = dynamic_cast<eng::ChannelAudio*>(audio.get());
    ASSERT_TRUE(mixer);
    if (dynamic_cast<eng::NullAudio*>(audio.get())) GTEST_SKIP() << "no SDL audio driver here";

    auto bgm = audio->loadStream("media/audio/bgm_1.mp3");
    eng::PlayOptions loop;
    loop.channel = 10;
    loop.loops = -1;
    ASSERT_EQ(audio->play(bgm, loop), 10);
    EXPECT_TRUE(audio->isPlaying(10));
    EXPECT_EQ(audio->play(bgm, loop), 10); // keeps playing

    audio->setVolume(0.5f, 10);
    EXPECT_FLOAT_EQ(mixer->effectiveVolume(10), 0.5f);
    audio->update(1000);
    audio->fadeOut(10, 200);
    audio->update(1100);
    EXPECT_NEAR(mixer->effectiveVolume(10), 0.25f, 1e-3);
    audio->update(1200);
    EXPECT_FALSE(audio->isPlaying(10));

    std::vector<std::pair<eng::LogLevel, std::string>> logged;
    auto previous =
        eng::setLogSink([&](eng::LogLevel l, std::string_view m) { logged.emplace_back(l, std::string(m)); });
    auto missing = audio->loadSound("media/audio/no_such_sound.mp3");
    audio->loadSound("media/audio/no_such_sound.mp3");
    eng::setLogSink(previous);
    ASSERT_TRUE(missing);
    eng::PlayOptions once;
    once.channel = 20;
    EXPECT_EQ(audio->play(missing, once), -1);
    // Said loudly, and once.
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].first, eng::LogLevel::Error);
    EXPECT_NE(logged[0].second.find("no_such_sound"), std::string::npos);

    auto click = audio->loadSound("media/audio/button-pause.mp3");
    EXPECT_EQ(audio->play(click, once), 20);
    audio->dispose(click);
    EXPECT_FALSE(audio->isPlaying(20));
    audio.reset(); // mixer closed while the game still holds a handle
    EXPECT_EQ(bgm->path(), "media/audio/bgm_1.mp3");
}

// At shutdown the app swaps the mixer for the silent backend while scenes still hold sounds the
// mixer made; disposing of one through the new backend must neither crash nor free it twice.
TEST(SdlAudio, SoundsOutliveTheMixerAcrossABackendSwap) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (eng::resolveSoundFile("media/audio/dailyrewards.mp3").empty()) GTEST_SKIP() << "sounds not built";
    auto mixer = eng::makeSdlAudio();
    if (dynamic_cast<eng::NullAudio*>(mixer.get())) GTEST_SKIP() << "no SDL audio driver here";
    auto held = mixer->loadSound("media/audio/dailyrewards.mp3");
    mixer.reset(); // the mixer closes first
    auto silent = eng::makeNullAudio();
    silent->dispose(held); // a scene's destroy() asks the current backend
    eng::PlayOptions once;
    once.channel = 20;
    EXPECT_EQ(silent->play(held, once), -1);
    held.reset(); // the last holder lets go: nothing left to free
    auto own = silent->loadSound("media/audio/dailyrewards.mp3");
    EXPECT_EQ(silent->play(own, once), 20);
}
