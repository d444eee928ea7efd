// The real window backend on SDL's dummy video driver (a window with a software renderer and no
// screen): a day survives any window shape, full screen comes and goes by key and is remembered,
// the bars stay black and the wheel reaches the store's tab strip.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <random>

#include "engine/Engine.hpp"
#include "engine/backends/sdl/SdlPlatform.hpp"
#include "engine/backends/sdl/SdlWindowBackend.hpp"
#include "engine/widgets/ScrollView.hpp"
#include "game/SessionState.hpp"
#include "game/boot.hpp"
#include "game/datas/IBank.hpp"
#include "game/datas/IBurgerDesk.hpp"
#include "game/datas/ITimer.hpp"
#include "game/helpers/motion.hpp"
#include "game/scenes/game.hpp"

using namespace eng;
namespace fs = std::filesystem;

namespace {

struct Colour {
    double r = 0, g = 0, b = 0;
};

// Mean colour of every pixel over the middle of a content box, so the same picture drawn at
// another scale compares equal whatever its edges and fine lines do.
Colour meanOver(const Capture& f, const Engine& e, const Rect2& box) {
    const Rect2 view = e.viewportArea();
    const float k = e.pixelScale();
    const int x0 = static_cast<int>((box.x + box.w * 0.2f - view.x) * k);
    const int x1 = static_cast<int>((box.x + box.w * 0.8f - view.x) * k);
    const int y0 = static_cast<int>((box.y + box.h * 0.2f - view.y) * k);
    const int y1 = static_cast<int>((box.y + box.h * 0.8f - view.y) * k);
    Colour c;
    int n = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const std::uint32_t v = f.at(x, y);
            c.r += (v >> 24) & 0xFF;
            c.g += (v >> 16) & 0xFF;
            c.b += (v >> 8) & 0xFF;
            ++n;
        }
    c.r /= n;
    c.g /= n;
    c.b /= n;
    return c;
}

bool alike(const Colour& a, const Colour& b) {
    return std::abs(a.r - b.r) < 14 && std::abs(a.g - b.g) < 14 && std::abs(a.b - b.b) < 14;
}

struct Window : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("grubbly-window-" + std::to_string(::getpid()) + "-" +
                                                std::to_string(std::random_device{}()));
    std::unique_ptr<grubbly::SessionState> state;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<SdlWindowBackend> window;

    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        fs::create_directories(dir);
    }
    void TearDown() override {
        close();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // One start of the game in a window showing a 1136x640 device screen.
    void open() {
        LaunchOptions o;
        o.dataDir = dir.string();
        o.seed = 7;
        o.nowEpochSeconds = 1780000000;
        o.platform = "Android";
        engine = std::make_unique<Engine>(o);
        window = std::make_unique<SdlWindowBackend>(*engine, 1136, 640);
        ASSERT_TRUE(window->ok());
        engine->setPlatform(makeSdlPlatform(o, 1136, 640, window.get()));
        state = grubbly::boot(*engine);
        engine->injectSystem(SystemEventType::Start);
        engine->step(0);
    }
    // As the app does: the window, then the engine (its scenes use the session to the end), then
    // the session.
    void close() {
        window.reset();
        engine.reset();
        state.reset();
    }
    void run(double ms) {
        for (double t = 0; t < ms; t += kFrameMs)
            engine->step(kFrameMs);
    }
    grubbly::GameScene& startDay() {
        engine->scenes().gotoScene("game", grubbly::effect("fade", 200));
        run(4000); // the first customer walks in and the first hint pauses the day
        return *dynamic_cast<grubbly::GameScene*>(engine->scenes().cached("game"));
    }
    void key(SDL_Keycode k, Uint16 mod = KMOD_NONE) {
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event e{};
            e.type = type;
            e.key.windowID = window->windowId();
            e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.key.keysym.sym = k;
            e.key.keysym.mod = mod;
            SDL_PushEvent(&e);
        }
        window->advance(0); // one real frame takes the events
    }
};

} // namespace

TEST(FirstWindow, EightyPercentOfTheUsableAreaAtTheDeviceShapeCentredOnIt) {
    struct Case {
        WindowBox usable;
        int dw, dh;
        bool exact;
        WindowBox want;
    } cases[] = {
        {{0, 0, 1920, 1050}, 1136, 640, false, {214, 105, 1491, 840}},  // height decides
        {{0, 27, 1024, 741}, 1136, 640, false, {102, 166, 819, 462}},   // width decides; below a top panel
        {{1920, 0, 1280, 1024}, 960, 640, true, {2080, 192, 960, 640}}, // asked size fits: as asked
        {{0, 0, 800, 600}, 1136, 640, true, {80, 119, 640, 361}},       // asked size too big: fitted
    };
    for (const auto& c : cases) {
        const WindowBox b = firstWindowBox(c.usable, c.dw, c.dh, c.exact);
        EXPECT_EQ(b.w, c.want.w);
        EXPECT_EQ(b.h, c.want.h);
        EXPECT_EQ(b.x, c.want.x);
        EXPECT_EQ(b.y, c.want.y);
        EXPECT_GE(b.x, c.usable.x);
        EXPECT_LE(b.x + b.w, c.usable.x + c.usable.w);
    }
}

TEST_F(Window, ADayBuiltInAWideWindowKeepsEverythingInPlaceThroughAnyShape) {
    open();
    EXPECT_FALSE(HasFatalFailure());
    // The window opens at 80% of the dummy display (1024x768) at the device's shape.
    const WindowBox first = window->windowBox();
    EXPECT_EQ(first.w, 819);
    EXPECT_EQ(first.h, 462);
    window->resizeWindow(1920, 600); // the day is built while the window is wide
    auto& day = startDay();
    ASSERT_EQ(engine->scenes().currentName(), "game");
    EXPECT_FLOAT_EQ(engine->actualContentWidth(), 568); // laid out for the device, not the window
    EXPECT_FLOAT_EQ(engine->screenOriginX(), 0);

    const std::vector<std::pair<const char*, std::shared_ptr<DisplayObject>>> hud = {
        {"money box", day.iBank->view},
        {"clock", day.iTimer->view},
        {"cart", day.storeBtn},
        {"pause", day.pauseBtn},
        {"container", day.iBurgerDesk->containers().at(0)},
        {"top buns", day.iBurgerDesk->topBunBox},
        {"bottom buns", day.iBurgerDesk->btmBunBox},
        {"bin", day.iBurgerDesk->dustbin}};
    window->resizeWindow(1136, 640);
    const Capture reference = window->windowPixels();
    std::vector<Colour> seen;
    for (const auto& [name, o] : hud) {
        const Rect2 b = o->contentBounds();
        EXPECT_TRUE(engine->visibleArea().contains(b.x + b.w / 2, b.y + b.h / 2)) << name;
        seen.push_back(meanOver(reference, *engine, b));
    }

    struct Shape {
        int w, h;
    };
    for (const Shape s :
         {Shape{800, 800}, Shape{1920, 600}, Shape{500, 1000}, Shape{2000, 1000}, Shape{1136, 640}}) {
        window->resizeWindow(s.w, s.h);
        run(100);
        const Capture f = window->windowPixels();
        ASSERT_EQ(f.width, s.w);
        ASSERT_EQ(f.height, s.h);
        for (size_t i = 0; i < hud.size(); ++i) {
            const Colour m = meanOver(f, *engine, hud[i].second->contentBounds());
            EXPECT_TRUE(alike(m, seen[i]))
                << hud[i].first << " at " << s.w << "x" << s.h << ": " << m.r << "," << m.g << "," << m.b
                << " not " << seen[i].r << "," << seen[i].g << "," << seen[i].b;
        }
        // Nothing shows in the bars: not the walking customers, not the wide backdrop.
        const Rect2 visible = engine->visibleArea(), view = engine->viewportArea();
        const int barX = static_cast<int>((visible.x - view.x) * engine->pixelScale()) - 1;
        const int barY = static_cast<int>((visible.y - view.y) * engine->pixelScale()) - 1;
        for (int y = 0; y < f.height; y += 7)
            for (int x = 0; x < barX; x += 3)
                ASSERT_EQ(f.at(x, y) & 0xFFFFFF00u, 0u) << "left bar at " << s.w << "x" << s.h;
        for (int y = 0; y < barY; y += 3)
            for (int x = 0; x < f.width; x += 7)
                ASSERT_EQ(f.at(x, y) & 0xFFFFFF00u, 0u) << "top bar at " << s.w << "x" << s.h;
    }
    // A click lands where the picture is: the pause button, in a tall window's scaled frame.
    window->resizeWindow(700, 900);
    const Rect2 pause = day.pauseBtn->contentBounds();
    const Rect2 view = engine->viewportArea();
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = window->windowId();
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<int>((pause.x + pause.w / 2 - view.x) * engine->pixelScale());
    e.button.y = static_cast<int>((pause.y + pause.h / 2 - view.y) * engine->pixelScale());
    SDL_PushEvent(&e);
    e.type = SDL_MOUSEBUTTONUP;
    SDL_PushEvent(&e);
    day.resumeGame(); // past the first hint's pause, as its button would
    window->advance(0);
    run(500);
    EXPECT_EQ(engine->scenes().overlayName(), "gamePause");
}

// A script's shot in a window is the device's screen at the device's size, the same picture
// whatever shape the window has.
TEST_F(Window, AShotIsTheDeviceScreenAtItsOwnSizeWhateverTheWindow) {
    open();
    EXPECT_FALSE(HasFatalFailure());
    run(500);
    window->resizeWindow(1534, 864);
    const Capture wide = window->capture();
    window->resizeWindow(700, 900);
    const Capture tall = window->capture();
    for (const Capture* f : {&wide, &tall}) {
        ASSERT_EQ(f->width, 1136);
        ASSERT_EQ(f->height, 640);
    }
    int differ = 0;
    for (size_t i = 0; i < wide.rgba.size(); ++i)
        if (std::abs(int(wide.rgba[i]) - int(tall.rgba[i])) > 8) ++differ;
    EXPECT_LT(differ, static_cast<int>(wide.rgba.size() / 1000)) << differ << " channels differ";
    std::uint64_t sum = 0; // and it is a picture, not an empty frame
    for (auto v : wide.rgba)
        sum += v;
    EXPECT_GT(sum / wide.rgba.size(), 40u);
    // The window shows its own size again afterwards.
    const Capture shown = window->windowPixels();
    EXPECT_EQ(shown.width, 700);
    EXPECT_EQ(shown.height, 900);
}

TEST_F(Window, F11AndAltEnterSwitchFullScreenAndTheChoiceIsKept) {
    open();
    EXPECT_FALSE(HasFatalFailure());
    EXPECT_FALSE(window->fullScreen());
    key(SDLK_F11);
    EXPECT_TRUE(window->fullScreen());
    EXPECT_TRUE(state->db().isFullScreen());
    EXPECT_EQ(engine->pixelWidth(), 1024); // the whole dummy display, letterboxed
    EXPECT_EQ(engine->pixelHeight(), 768);
    EXPECT_TRUE(engine->letterboxed());
    close();

    open(); // the next start opens full screen
    EXPECT_TRUE(window->fullScreen());
    key(SDLK_RETURN, KMOD_LALT);
    EXPECT_FALSE(window->fullScreen());
    EXPECT_FALSE(state->db().isFullScreen());
    key(SDLK_RETURN); // Enter alone is the game's
    EXPECT_FALSE(window->fullScreen());
}

TEST_F(Window, TheWheelScrollsTheStoresTabStrip) {
    open();
    EXPECT_FALSE(HasFatalFailure());
    engine->scenes().gotoScene("enhance", grubbly::effect("fromRight", 300));
    // A window's entrances wait (a quarter second at most) for their pictures; this one has no
    // frames drawn meanwhile, so it waits the longest.
    run(1000);
    for (int i = 0; i < 120 && engine->scenes().isTransitioning(); ++i)
        run(kFrameMs);
    ASSERT_EQ(engine->scenes().currentName(), "enhance");
    ASSERT_FALSE(engine->scenes().isTransitioning());
    ScrollView* strip = nullptr;
    std::function<void(DisplayObject&)> look = [&](DisplayObject& o) {
        if (auto* s = dynamic_cast<ScrollView*>(&o); s && !strip) strip = s;
        if (auto* g = dynamic_cast<Group*>(&o))
            for (const auto& c : g->children())
                look(*c);
    };
    look(engine->stage());
    ASSERT_NE(strip, nullptr);
    const Rect2 b = strip->contentBounds();
    const Rect2 view = engine->viewportArea();
    SDL_WarpMouseInWindow(nullptr, 0, 0);
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = window->windowId();
    e.wheel.y = -2;
    e.wheel.preciseY = -2;
    e.wheel.mouseX = static_cast<int>((b.x + b.w / 2 - view.x) * engine->pixelScale() *
                                      static_cast<float>(window->windowBox().w) /
                                      static_cast<float>(engine->pixelWidth()));
    e.wheel.mouseY = static_cast<int>((b.y + b.h / 2 - view.y) * engine->pixelScale() *
                                      static_cast<float>(window->windowBox().h) /
                                      static_cast<float>(engine->pixelHeight()));
    SDL_PushEvent(&e);
    window->advance(0);
    run(300);
    EXPECT_GT(strip->scrollPosition().y, 40); // two notches towards the player: further down the list
}
