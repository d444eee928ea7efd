// Channel bookkeeping through the recording silent backend.
#include <gtest/gtest.h>

#include <set>

#include "engine/Engine.hpp"
#include "engine/audio/NullAudio.hpp"

using eng::NullAudio;

namespace {
constexpr int kMusic = 10, kSfx = 20;
// Builds the options for a play on a fixed channel. loops stays 0 for a one-shot, and -1 is what
// the tests below use for a tune that goes on without end.
eng::PlayOptions on(int channel, int loops = 0, std::function<void()> done = {}) {
    eng::PlayOptions o;
    o.channel = channel;
    o.loops = loops;
    o.onComplete = std::move(done);
    return o;
}
} // namespace

TEST(Audio, VolumesApplyAtOnceAlsoToWhatIsPlaying) {
    NullAudio a;
    auto bgm = a.loadStream("media/audio/bgm_1.mp3");
    ASSERT_EQ(a.play(bgm, on(kMusic, -1)), kMusic);
    EXPECT_FLOAT_EQ(a.effectiveVolume(kMusic), 1.0f);
    a.setVolume(0, kMusic); // music switched off mid-song
    EXPECT_FLOAT_EQ(a.effectiveVolume(kMusic), 0.0f);
    EXPECT_TRUE(a.isPlaying(kMusic));
    a.setVolume(0.8f, kMusic);
    a.setVolume(0.5f, 0); // master
    EXPECT_FLOAT_EQ(a.getVolume(kMusic), 0.8f);
    // The master scales what is heard without overwriting the channel's own setting: 0.8 * 0.5 =
    // 0.4, while getVolume still gives 0.8.
    EXPECT_FLOAT_EQ(a.effectiveVolume(kMusic), 0.4f);
    a.setVolume(7, kSfx);   // clamped
    a.setVolume(0.3f, 999); // no such channel: ignored, nothing breaks
    EXPECT_FLOAT_EQ(a.getVolume(kSfx), 1.0f);
    EXPECT_FLOAT_EQ(a.getVolume(999), 0.0f);
    EXPECT_EQ(a.play(bgm, on(999)), -1);
}

TEST(Audio, MusicAskedForAgainKeepsPlayingAndAnotherTuneReplacesIt) {
    NullAudio a;
    auto bgm = a.loadStream("media/audio/bgm_1.mp3");
    auto other = a.loadStream("media/audio/bgm_2.mp3");
    a.play(bgm, on(kMusic, -1));
    // update() takes the absolute time in milliseconds, not a delta. Moving the clock to 5000 lets
    // the second entry in plays() be told from the first by its atMs.
    a.update(5000);
    EXPECT_EQ(a.play(bgm, on(kMusic, -1)), kMusic);
    ASSERT_EQ(a.plays().size(), 1u); // not restarted
    a.play(other, on(kMusic, -1));
    ASSERT_EQ(a.plays().size(), 2u);
    EXPECT_EQ(a.soundOn(kMusic), other);
    EXPECT_EQ(a.plays()[1].atMs, 5000);
}

TEST(Audio, FadeOutRampsDownThenStopsLeavingTheChannelVolumeAlone) {
    NullAudio a;
    auto bgm = a.loadStream("media/audio/bgm_1.mp3");
    a.setVolume(0.8f, kMusic);
    a.play(bgm, on(kMusic, -1));
    a.update(1000);
    // The fade starts at 1000 from 0.8 and lasts 400 ms. At 1100 a quarter is gone, 0.8 * 0.75 =
    // 0.6; at 1300 a quarter is left, 0.2; at 1400 the channel stops.
    a.fadeOut(kMusic, 400);
    EXPECT_TRUE(a.isFading(kMusic));
    a.update(1100);
    EXPECT_NEAR(a.effectiveVolume(kMusic), 0.6f, 1e-4);
    a.update(1300);
    EXPECT_NEAR(a.effectiveVolume(kMusic), 0.2f, 1e-4);
    EXPECT_TRUE(a.isPlaying(kMusic));
    a.update(1400);
    EXPECT_FALSE(a.isPlaying(kMusic));
    EXPECT_FALSE(a.isFading(kMusic));
    // The next tune plays at the player's volume, not at the faded level.
    EXPECT_FLOAT_EQ(a.getVolume(kMusic), 0.8f);
    a.play(bgm, on(kMusic, -1));
    EXPECT_FLOAT_EQ(a.effectiveVolume(kMusic), 0.8f);
    // Asking for the same tune during a fade brings it back instead of letting it die.
    a.fadeOut(kMusic, 400);
    a.play(bgm, on(kMusic, -1));
    // The second fade began at 1400 and would have ended at 1800, so still playing at 2000 shows
    // that the repeated play cancelled it.
    a.update(2000);
    EXPECT_TRUE(a.isPlaying(kMusic));
    EXPECT_FALSE(a.isFading(kMusic));
}

TEST(Audio, OneShotsCompleteLoopsDoNotAndStopIsSilent) {
    NullAudio a;
    auto click = a.loadSound("media/audio/button.mp3");
    a.setDuration("media/audio/button.mp3", 100);
    int completions = 0;
    // The completion runs inside update() and plays on the very channel that has just ended. The
    // channel has to be free before the callback is called, or the chained click would be lost.
    a.play(click, on(kSfx, 0, [&] {
               ++completions;
               a.play(click, on(kSfx)); // a completion may chain the next sound
           }));
    a.update(99);
    EXPECT_EQ(completions, 0);
    a.update(100);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(a.isPlaying(kSfx));

    auto bgm = a.loadStream("media/audio/bgm_1.mp3");
    a.play(bgm, on(kMusic, -1, [&] { ++completions; }));
    // Far beyond the length of any sound. The chained click ends in here too, but it has no
    // callback, so the count stays at 1.
    a.update(1e7);
    EXPECT_TRUE(a.isPlaying(kMusic));
    a.stop(kMusic);
    a.update(2e7);
    EXPECT_FALSE(a.isPlaying(kMusic));
    EXPECT_EQ(completions, 1);
}

TEST(Audio, AnyFreeChannelAvoidsTheGamesChannelsAndDisposeReleases) {
    NullAudio a;
    a.setVolume(1, kMusic);
    a.setVolume(1, kSfx);
    auto s = a.loadSound("media/audio/cashRegister.mp3");
    std::set<int> used;
    for (int i = 0; i < eng::ChannelAudio::kChannels - 2; ++i)
        used.insert(a.play(s));
    // The set also catches a failed play, since -1 would be stored in it. One sum of zero
    // therefore covers both reserved channels and failures.
    EXPECT_EQ(used.count(kMusic) + used.count(kSfx) + used.count(-1), 0u);
    EXPECT_EQ(a.play(s), -1); // all the free ones are busy
    EXPECT_EQ(a.loaded().at("media/audio/cashRegister.mp3"), 1);
    a.dispose(s);
    EXPECT_FALSE(a.isPlaying(0));
    EXPECT_TRUE(a.loaded().empty());
    // kSfx is idle here, so this -1 comes from the disposed handle and not from a lack of
    // channels.
    EXPECT_EQ(a.play(s, on(kSfx)), -1);
}

TEST(Audio, EngineDrivesFadesOnItsVirtualClock) {
    eng::LaunchOptions o;
    o.headless = true;
    eng::Engine engine(o);
    engine.setAudio(eng::makeNullAudio());
    auto& a = dynamic_cast<NullAudio&>(engine.audio());
    auto bgm = a.loadStream("media/audio/bgm_1.mp3");
    a.play(bgm, on(kMusic, -1));
    // step() takes a delta, unlike update(). The fade starts at 100, so 500 more is half way and
    // the next 500 ends it.
    engine.step(100);
    a.fadeOut(kMusic, 1000);
    engine.step(500);
    EXPECT_NEAR(a.effectiveVolume(kMusic), 0.5f, 1e-3);
    engine.step(500);
    EXPECT_FALSE(a.isPlaying(kMusic));
}
