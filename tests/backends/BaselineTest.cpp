// The benchmarks measure the renderer against bare SDL calls drawing the same frames; that is only a
// fair yardstick while both really put the same pixels on the screen.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "support/BusyScenes.hpp"
#include "yardsticks/SdlBaseline.hpp"

using namespace eng;

namespace {

std::vector<std::uint8_t> pixels(SDL_Renderer* r, const ScreenMapping& s) {
    std::vector<std::uint8_t> px(static_cast<size_t>(s.pixelWidth) * static_cast<size_t>(s.pixelHeight) * 4);
    SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, px.data(), s.pixelWidth * 4);
    return px;
}

// Differing pixels, with the first one named.
::testing::AssertionResult samePixels(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b,
                                      int width) {
    size_t differ = 0, first = 0;
    for (size_t i = 0; i < a.size(); i += 4)
        if (a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2] || a[i + 3] != b[i + 3])
            if (differ++ == 0) first = i / 4;
    if (differ == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << differ << " pixels differ, the first at (" << first % width << ", " << first / width << ")";
}

// Draws frames of a running scene both ways, the renderer first, as the benches do.
template <class Scene> void compareFrames(Scene& s, int frames, int stepsBetween) {
    const ScreenMapping screen = ScreenMapping::of(*s.engine);
    SdlRenderer& ours = s.backend->renderer();
    SdlBaseline direct(ours.sdl(), s.backend->text());
    for (int f = 0; f < frames; ++f) {
        for (int i = 0; i < stepsBetween; ++i)
            s.engine->step(kFrameMs);
        buildDrawList(s.engine->stage(), s.list);
        ours.render(s.list, screen);
        const auto mine = pixels(ours.sdl(), screen);
        direct.prepare(s.list, screen);
        direct.draw(s.list, screen);
        EXPECT_TRUE(samePixels(mine, pixels(ours.sdl(), screen), screen.pixelWidth)) << "frame " << f;
    }
}

} // namespace

TEST(Baseline, DrawsTheSyntheticBusyFrameAsTheRendererDoes) {
    grubbly::bench::BusyFrame f;
    compareFrames(f, 3, 5);
}

TEST(Baseline, DrawsTheBusiestDayAsTheRendererDoesOnAPhoneAndATablet) {
    for (auto [w, h] : {std::pair{1136, 640}, std::pair{2048, 1536}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        grubbly::bench::BusyDay d(w, h);
        // Customers eating (turned, half faded), payments floating and fading, a tall burger.
        compareFrames(d, 4, 7);
    }
}
