#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "engine/Engine.hpp"
#include "engine/assets/AssetResolver.hpp"
#include "engine/backends/headless/HeadlessBackend.hpp"
#include "engine/backends/sdl/RasterPool.hpp"
#include "engine/backends/sdl/SdlRenderer.hpp"
#include "engine/backends/sdl/SdlSession.hpp"
#include "engine/backends/sdl/SdlText.hpp"
#include "engine/core/Log.hpp"
#include "support/Pictures.hpp"

using namespace eng;
namespace fs = std::filesystem;

namespace {

int channel(std::uint32_t px, int i) {
    return static_cast<int>((px >> (24 - 8 * i)) & 0xFF);
}

// Colour match within a tolerance for blending and edge rounding.
::testing::AssertionResult near(std::uint32_t px, int r, int g, int b, int tol = 6) {
    const int got[3] = {channel(px, 0), channel(px, 1), channel(px, 2)};
    const int want[3] = {r, g, b};
    for (int i = 0; i < 3; ++i)
        if (std::abs(got[i] - want[i]) > tol)
            return ::testing::AssertionFailure() << "got " << got[0] << "," << got[1] << "," << got[2]
                                                 << " want " << r << "," << g << "," << b;
    return ::testing::AssertionSuccess();
}

LaunchOptions inFolder(const fs::path& dir) {
    LaunchOptions o;
    o.dataDir = (dir / "data").string();
    return o;
}

struct Headless : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("grubbly_render_" + std::to_string(::getpid()));
    Engine engine{inFolder(dir)};
    std::unique_ptr<HeadlessBackend> backend;

    void open(int pw, int ph, float cw = 480, float ch = 320) {
        backend = std::make_unique<HeadlessBackend>(engine, pw, ph);
        ASSERT_TRUE(backend->ok());
        engine.configureScreen(cw, ch, pw, ph);
    }
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override {
        backend.reset();
        fs::remove_all(dir);
    }
    std::string svg(const std::string& name, const std::string& body) {
        const auto p = dir / name;
        std::ofstream(p) << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\" "
                            "viewBox=\"0 0 100 100\">"
                         << body << "</svg>";
        return p.string();
    }
    Group& root() { return engine.stage(); }
};

} // namespace

TEST_F(Headless, LetterboxCentresTheContentWithUniformScale) {
    open(1136, 640); // 480x320 content at scale 2 leaves 88 px bars left and right
    EXPECT_FLOAT_EQ(engine.pixelScale(), 2);
    EXPECT_FLOAT_EQ(engine.actualContentWidth(), 568);
    EXPECT_FLOAT_EQ(engine.screenOriginX(), -44);
    EXPECT_FLOAT_EQ(engine.screenOriginY(), 0);
    auto r = newRect(&root(), 240, 160, 480, 320);
    r->fill = Color::rgb(255, 0, 0);
    const Capture f = backend->capture();
    ASSERT_EQ(f.width, 1136);
    EXPECT_TRUE(near(f.at(86, 320), 0, 0, 0));
    EXPECT_TRUE(near(f.at(90, 320), 255, 0, 0));
    EXPECT_TRUE(near(f.at(1136 - 90, 2), 255, 0, 0));
    EXPECT_TRUE(near(f.at(1136 - 86, 320), 0, 0, 0));
    const Vec2 p = engine.pixelToContent(88, 640);
    EXPECT_NEAR(p.x, 0, 1e-3);
    EXPECT_NEAR(p.y, 320, 1e-3);
}

TEST_F(Headless, RotatedAndTransparentShapes) {
    open(480, 320);
    auto bg = newRect(&root(), 240, 160, 480, 320);
    bg->fill = Color::rgb(255, 255, 255);
    auto bar = newRect(&root(), 100, 100, 100, 20);
    bar->fill = Color::rgb(0, 0, 255);
    bar->rotation = 90; // now 20 wide, 100 tall
    auto shade = newRect(&root(), 300, 100, 40, 40);
    shade->fill = Color::rgb(0, 0, 0);
    shade->alpha = 0.5f;
    auto g = newGroup(&root()); // alpha multiplies down the tree
    g->alpha = 0.5f;
    auto inner = newRect(g.get(), 400, 100, 40, 40);
    inner->fill = Color::rgb(0, 0, 0);
    inner->alpha = 0.5f;

    const Capture f = backend->capture();
    EXPECT_TRUE(near(f.at(100, 60), 0, 0, 255));
    EXPECT_TRUE(near(f.at(100, 140), 0, 0, 255));
    EXPECT_TRUE(near(f.at(140, 100), 255, 255, 255));
    EXPECT_TRUE(near(f.at(300, 100), 128, 128, 128));
    EXPECT_TRUE(near(f.at(400, 100), 191, 191, 191));
}

TEST_F(Headless, VectorImageFollowsRotation) {
    open(480, 320);
    // Top-left quarter red, the rest green.
    const std::string file =
        svg("quarters.svg",
            "<rect width=\"100\" height=\"100\" fill=\"#00ff00\"/><rect width=\"50\" height=\"50\" "
            "fill=\"#ff0000\"/>");
    auto img = newImage(&root(), file, 100, 100);
    img->x = 100;
    img->y = 100;
    auto turned = newImage(&root(), file, 100, 100);
    turned->x = 300;
    turned->y = 100;
    turned->rotation = 90; // clockwise: the red quarter moves to the top right
    auto back = newImage(&root(), file, 100, 100);
    back->x = 300;
    back->y = 210;
    back->rotation = 270; // a quarter turn the other way: the red quarter moves to the bottom left
    const Capture f = backend->capture();
    EXPECT_TRUE(near(f.at(75, 75), 255, 0, 0));
    EXPECT_TRUE(near(f.at(125, 75), 0, 255, 0));
    EXPECT_TRUE(near(f.at(325, 75), 255, 0, 0));
    EXPECT_TRUE(near(f.at(275, 75), 0, 255, 0));
    EXPECT_TRUE(near(f.at(275, 235), 255, 0, 0));
    EXPECT_TRUE(near(f.at(275, 185), 0, 255, 0));
    EXPECT_TRUE(near(f.at(325, 235), 0, 255, 0));
}

TEST_F(Headless, TurnedPicturesAreCopiedFromOneUprightRasterPerAngle) {
    open(480, 320);
    // Top-left quarter red, the rest green, as above, turned by 30 degrees and flipped.
    const std::string file =
        svg("quarters.svg",
            "<rect width=\"100\" height=\"100\" fill=\"#00ff00\"/><rect width=\"50\" height=\"50\" "
            "fill=\"#ff0000\"/>");
    auto turned = newImage(&root(), file, 100, 100);
    turned->x = 120;
    turned->y = 160;
    turned->rotation = 30;
    auto flipped = newImage(&root(), file, 100, 100);
    flipped->x = 340;
    flipped->y = 160;
    flipped->xScale = -1; // the red quarter moves to the top right
    Capture f = backend->capture();
    // The red quarter's centre, (-25, -25) from the middle, turned by 30 degrees.
    const float r = 3.14159265f / 6, cx = -25 * std::cos(r) + 25 * std::sin(r),
                cy = -25 * std::sin(r) - 25 * std::cos(r);
    EXPECT_TRUE(near(f.at(static_cast<int>(120 + cx), static_cast<int>(160 + cy)), 255, 0, 0));
    EXPECT_TRUE(near(f.at(static_cast<int>(120 - cx), static_cast<int>(160 - cy)), 0, 255, 0));
    EXPECT_TRUE(near(f.at(365, 135), 255, 0, 0));
    EXPECT_TRUE(near(f.at(315, 135), 0, 255, 0));
    EXPECT_TRUE(near(f.at(120, 160 - 75), 0, 0, 0)); // outside the turned square
    EXPECT_EQ(backend->renderer().stats().turned, 2u);

    // Moved, faded: the same rasters, copied elsewhere.
    turned->x += 100.4f;
    turned->alpha = 0.5f;
    f = backend->capture();
    EXPECT_EQ(backend->renderer().stats().turned, 2u);
    EXPECT_TRUE(near(f.at(static_cast<int>(220 + cx), static_cast<int>(160 + cy)), 128, 0, 0));
    // Another angle is another raster.
    turned->rotation = 31;
    backend->capture();
    EXPECT_EQ(backend->renderer().stats().turned, 3u);
}

TEST_F(Headless, APictureLargerThanTheBiggestTextureIsDrawnWholeInTiles) {
    open(480, 320);
    const std::string file =
        svg("quarters.svg",
            "<rect width=\"100\" height=\"100\" fill=\"#00ff00\"/><rect width=\"50\" height=\"50\" "
            "fill=\"#ff0000\"/><circle cx=\"70\" cy=\"70\" r=\"20\" fill=\"#0000ff\"/>");
    auto upright = newImage(&root(), file, 200, 200);
    upright->x = 110;
    upright->y = 160;
    auto turned = newImage(&root(), file, 150, 150);
    turned->x = 350;
    turned->y = 160;
    turned->rotation = 20;
    const Capture whole = backend->capture();
    const size_t calls = backend->renderer().stats().drawCalls;
    backend->renderer().setMaxTextureSize(64);
    backend->renderer().dropCaches();
    const Capture tiled = backend->capture();
    EXPECT_GT(backend->renderer().stats().drawCalls, calls + 10); // 200 px in 64-px tiles: 16
    // Upright tiles are copied at whole pixels, so they join without a seam.
    int differ = 0;
    for (int y = 60; y < 260; ++y)
        for (int x = 10; x < 210; ++x)
            differ += whole.at(x, y) != tiled.at(x, y);
    EXPECT_EQ(differ, 0);
    // The turned one is resampled whole, then copied in tiles: the same pixels.
    for (int y = 50; y < 270; ++y)
        for (int x = 240; x < 460; ++x)
            differ += whole.at(x, y) != tiled.at(x, y);
    EXPECT_EQ(differ, 0);
}

TEST_F(Headless, MaskShowsWhiteHidesBlackAndOutsideAndTurnsWithItsRotation) {
    open(480, 320);
    auto bg = newRect(&root(), 240, 160, 480, 320);
    bg->fill = Color::rgb(255, 255, 255);
    // Left half white, right half black.
    const std::string m =
        svg("half.svg", "<rect width=\"100\" height=\"100\" fill=\"#000\"/><rect width=\"50\" "
                        "height=\"100\" fill=\"#fff\"/>");
    auto a = newRect(&root(), 100, 100, 200, 200);
    a->fill = Color::rgb(255, 0, 0);
    a->mask = Mask{m, 100, 100};
    auto b = newRect(&root(), 350, 150, 200, 200);
    b->fill = Color::rgb(0, 0, 255);
    b->mask = Mask{m, 100, 100, 0, 0, 90}; // white half now at the top
    auto natural = newRect(&root(), 240, 260, 200, 100);
    natural->fill = Color::rgb(0, 160, 0);
    natural->mask = Mask{m}; // no size given: the picture's own 100x100

    const Capture f = backend->capture();
    EXPECT_TRUE(near(f.at(75, 100), 255, 0, 0));      // under the white half
    EXPECT_TRUE(near(f.at(125, 100), 255, 255, 255)); // under the black half
    EXPECT_TRUE(near(f.at(30, 100), 255, 255, 255));  // outside the mask image
    EXPECT_TRUE(near(f.at(350, 125), 0, 0, 255));
    EXPECT_TRUE(near(f.at(350, 175), 255, 255, 255));
    EXPECT_TRUE(near(f.at(215, 260), 0, 160, 0));
    EXPECT_TRUE(near(f.at(265, 260), 255, 255, 255));
    EXPECT_TRUE(near(f.at(180, 260), 255, 255, 255));
}

TEST_F(Headless, ContainerClipsItsChildren) {
    open(480, 320);
    auto box = newContainer(&root(), 100, 50);
    box->x = 240;
    box->y = 160;
    auto big = newRect(box.get(), 0, 0, 300, 300);
    big->fill = Color::rgb(0, 255, 0);
    const Capture f = backend->capture();
    EXPECT_TRUE(near(f.at(240, 160), 0, 255, 0));
    EXPECT_TRUE(near(f.at(240, 130), 0, 0, 0));
    EXPECT_TRUE(near(f.at(180, 160), 0, 0, 0));
}

TEST_F(Headless, MissingImageDrawsAPlaceholderAndLogsOnce) {
    open(480, 320);
    std::vector<std::string> lines;
    auto previous = setLogSink([&](LogLevel, std::string_view m) { lines.emplace_back(m); });
    auto img = newImage(&root(), "media/nowhere/ghost.png", 100, 100);
    img->x = 240;
    img->y = 160;
    backend->capture();
    const Capture f = backend->capture();
    setLogSink(previous);
    EXPECT_TRUE(near(f.at(240, 130), 255, 0, 255));
    const auto mentions = std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("media/nowhere/ghost.png") != std::string::npos;
    });
    EXPECT_EQ(mentions, 1);
}

// A build without the game's fonts still draws text (with a system face) but says so, once a file.
TEST(Fonts, AMissingFontIsAnErrorOnce) {
    // The stand-ins come from a font folder of this test's own, holding one Latin face, so what
    // the machine happens to have installed (a Japanese face first in line) changes nothing.
    const auto latin = AssetResolver::shared().bundledFont("");
    ASSERT_TRUE(latin) << "the build's regular.ttf";
    const fs::path fonts = fs::temp_directory_path() / ("grubbly-fonts-" + std::to_string(::getpid()));
    fs::create_directories(fonts);
    fs::copy_file(*latin, fonts / "latin.ttf", fs::copy_options::overwrite_existing);
    std::vector<std::pair<LogLevel, std::string>> logged;
    auto previous =
        setLogSink([&](LogLevel l, std::string_view m) { logged.emplace_back(l, std::string(m)); });
    {
        SdlSession session(true);
        ASSERT_TRUE(session.ok());
        const AssetResolver empty(std::vector<std::string>{}, {fonts.string()});
        SdlText text(empty);
        text.layout("Edo", "Edo", 20, 0);
        text.layout("Edo again", "Edo", 12, 0);
        text.layout("ok", "Unknown face", 12, 0); // regular.ttf
        text.layout("\xe6\x97\xa5\xe6\x9c\xac", "Abadi MT Condensed Extra Bold", 12,
                    0); // Japanese in a bold face
        text.layout("\xe6\x97\xa5", "Abadi MT Condensed Extra Bold", 16, 0);
    }
    setLogSink(previous);
    fs::remove_all(fonts);
    auto about = [&](const char* file) {
        return std::count_if(logged.begin(), logged.end(), [&](const auto& l) {
            return l.first == LogLevel::Error && l.second.find(file) != std::string::npos;
        });
    };
    EXPECT_EQ(about("edo.ttf"), 1);
    EXPECT_EQ(about("regular.ttf"), 1);
    EXPECT_EQ(about("cjk-bold.ttf"), 1);
}

TEST_F(Headless, TextIsMeasuredByTheRealFontAndDrawnInItsColour) {
    open(480, 320);
    auto t = newText(&root(), "HELLO", 240, 160, "Impact", 40);
    t->color = Color::rgb(255, 255, 0);
    EXPECT_GT(t->width(), 60);
    EXPECT_LT(t->width(), 200);
    EXPECT_GT(t->height(), 35);
    auto wrapped = newText(&root(), "one two three four five six", 240, 60, "", 16);
    wrapped->setWrapWidth(80);
    EXPECT_FLOAT_EQ(wrapped->width(), 80);
    EXPECT_GT(wrapped->height(), 2.5f * 16);

    // Japanese punctuation never begins a line: a full stop that just misses the box hangs.
    const std::string line = "\u3055\u308f\u3084\u304b\u306a\u30ec\u30e2\u30f3\u5473"; // a lemon-flavour line
    auto one = newText(&root(), line, 240, 100, "Abadi MT Condensed Extra Bold", 15);
    auto stop = newText(&root(), line + "\u3002", 240, 100, "Abadi MT Condensed Extra Bold", 15);
    const float single = stop->height();
    stop->setWrapWidth(one->width() + 1);
    EXPECT_FLOAT_EQ(stop->height(), single);
    // A small kana or a long-vowel mark does not hang: it takes the character before it along,
    // so the line stays in its box and the next one starts with that character.
    const std::string menu = "\u30e1\u30cb\u30e5\u30fc"; // "menu": ni, small yu, long mark
    auto head = newText(&root(), line + "\u30e1\u30cb", 240, 100, "Abadi MT Condensed Extra Bold", 15);
    auto word = newText(&root(), line + menu, 240, 100, "Abadi MT Condensed Extra Bold", 15);
    word->setWrapWidth(head->width() + 1);
    EXPECT_GT(word->height(), 1.5f * single);
    EXPECT_LE(word->width(), head->width() + 1);
    one->removeSelf();
    stop->removeSelf();
    head->removeSelf();
    word->removeSelf();

    const Capture f = backend->capture();
    int yellow = 0;
    for (int x = 0; x < 480; ++x)
        for (int y = 140; y < 180; ++y)
            if (near(f.at(x, y), 255, 255, 0, 20)) ++yellow;
    EXPECT_GT(yellow, 200);
}

TEST_F(Headless, APhotoThatArrivesLaterIsPickedUp) {
    open(480, 320);
    const fs::path photo = dir / "friend.svg"; // stands for a downloaded picture outside media/
    auto img = newImage(&root(), photo.string(), 100, 100);
    img->x = 240;
    img->y = 160;
    auto previous = setLogSink([](LogLevel, std::string_view) {});
    EXPECT_TRUE(near(backend->capture().at(240, 130), 255, 0, 255));
    svg("friend.svg", "<rect width=\"100\" height=\"100\" fill=\"#00ff00\"/>");
    EXPECT_TRUE(near(backend->capture().at(240, 130), 0, 255, 0));
    setLogSink(previous);
}

TEST_F(Headless, DownloadedPicturesAreDecodedOnlyWhenTheirHeaderIsASanePngOrJpeg) {
    open(480, 320);
    testsupport::writeFile(dir / "red.png", testsupport::solidPng(40, 20, 255, 0, 0));
    {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 40, 20, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(s, nullptr);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 255, 255));
        ASSERT_EQ(IMG_SaveJPG(s, (dir / "blue.jpg").string().c_str(), 95), 0);
        SDL_FreeSurface(s);
    }
    testsupport::writeFile(dir / "text.png", "<html>not found</html>");
    testsupport::writeFile(dir / "huge.png", testsupport::pngHeaderOnly(20000, 20000));
    struct Case {
        const char* file;
        int r, g, b; // what the middle of the picture shows
    };
    const Case cases[] = {
        {"red.png", 255, 0, 0},
        {"blue.jpg", 0, 0, 255},
        {"text.png", 255, 0, 255}, // refused: the placeholder
        {"huge.png", 255, 0, 255}, // refused before a 1.6 GB decode
    };
    std::vector<std::string> logged;
    auto previous = setLogSink([&](LogLevel, std::string_view m) { logged.emplace_back(m); });
    float x = 60;
    for (const auto& c : cases) {
        auto img = newImage(&root(), (dir / c.file).string(), 80, 40);
        img->x = x;
        img->y = 160;
        x += 100;
    }
    const Capture f = backend->capture();
    setLogSink(previous);
    x = 60;
    for (const auto& c : cases) {
        EXPECT_TRUE(near(f.at(static_cast<int>(x) + 30, 160), c.r, c.g, c.b, 12)) << c.file; // off the cross
        x += 100;
    }
    // Refused by its header, not by a decoder that tried.
    EXPECT_TRUE(std::any_of(logged.begin(), logged.end(), [](const std::string& l) {
        return l.find("refused image") != std::string::npos && l.find("huge.png") != std::string::npos;
    }));
}

TEST_F(Headless, AFirstShowingReadsItsPicturesFromTheDiskCacheUnlessTheMasterChanged) {
    const fs::path rasters = dir / "rasters";
    const std::string file = svg("box.svg", "<rect width=\"100\" height=\"100\" fill=\"#00ff00\"/>");
    auto img = newImage(&root(), file, 100, 100);
    img->x = 240;
    img->y = 160;
    // Each run is a new renderer: its memory is empty, the folder is not.
    auto run = [&](std::uint32_t want) {
        open(480, 320);
        backend->renderer().setDiskCache(rasters.string());
        const Capture f = backend->capture();
        EXPECT_TRUE(near(f.at(240, 160), static_cast<int>(want >> 16), (want >> 8) & 255, want & 255));
        EXPECT_EQ(backend->renderer().stats().rasterised, 1u);
        const size_t fromDisk = backend->renderer().stats().fromDisk;
        backend.reset(); // waits for the disk writes
        return fromDisk;
    };
    EXPECT_EQ(run(0x00ff00), 0u); // cold
    EXPECT_EQ(run(0x00ff00), 1u); // warm
    svg("box.svg", "<rect width=\"100\" height=\"100\" fill=\"#0000ff\"/>");
    EXPECT_EQ(run(0x0000ff), 0u); // an edited master is never shown stale
    EXPECT_EQ(run(0x0000ff), 1u);
    for (const auto& f : fs::directory_iterator(rasters))
        fs::resize_file(f.path(), fs::file_size(f.path()) / 2); // cut short, as by a crash
    EXPECT_EQ(run(0x0000ff), 0u);
    EXPECT_EQ(run(0x0000ff), 1u); // and written again
}

TEST_F(Headless, OffscreenObjectsCostNoRaster) {
    open(480, 320);
    auto far = newImage(&root(), "media/sample/burger.png", 100, 100);
    far->x = 2000; // a scene slid out of view
    auto near = newImage(&root(), "media/sample/burger.png", 50, 50);
    near->x = 240;
    near->y = 160;
    backend->capture();
    EXPECT_EQ(backend->renderer().stats().rasterised, 1u);
    far->x = 240; // slides in: now it gets its raster
    backend->capture();
    EXPECT_EQ(backend->renderer().stats().rasterised, 2u);
}

// An upright picture is made at exactly the pixel box it is drawn into (corner on the nearest
// pixel, size rounded), stretched there when the box has another shape than the master, and copied
// 1:1: its edge pixels are as solid as its middle, and nothing spills past the box.
TEST_F(Headless, UprightPicturesFillTheirPixelBoxWithOneToOneCopies) {
    open(480, 320); // one pixel a point
    const std::string file = svg("square.svg", "<rect width=\"100\" height=\"100\" fill=\"#ff0000\"/>");
    auto img = newImage(&root(), file, 60.4f, 30.4f); // a square master in a wide box
    img->x = 130.5f;                                  // corner at 100.3, 85.0
    img->y = 100.2f;
    const Capture f = backend->capture();
    EXPECT_EQ(backend->renderer().stats().scaled, 0u);
    for (auto [x, y] : {std::pair{100, 85}, {159, 85}, {100, 114}, {159, 114}, {130, 100}})
        EXPECT_TRUE(near(f.at(x, y), 255, 0, 0, 0)) << x << "," << y;
    for (auto [x, y] : {std::pair{99, 100}, {160, 100}, {130, 84}, {130, 115}})
        EXPECT_TRUE(near(f.at(x, y), 0, 0, 0, 0)) << x << "," << y;
}

// A tint or fade held for two frames is baked into a raster of its own (software copies a
// modulated picture many times slower than a plain one); one that changes every frame is not.
// Either way the picture looks the same.
TEST_F(Headless, ASteadyFadeIsBakedInAndAMovingOneIsNot) {
    open(480, 320);
    const std::string file = svg("grey.svg", "<rect width=\"100\" height=\"100\" fill=\"#ffffff\"/>");
    auto img = newImage(&root(), file, 80, 80);
    img->x = 240;
    img->y = 160;
    img->alpha = 0.5f;
    img->tint = Color::rgb(255, 128, 0);
    const SdlRenderer& r = backend->renderer();
    const Capture first = backend->capture();
    EXPECT_EQ(r.stats().modulated, 1u);
    EXPECT_EQ(r.stats().baked, 0u);
    const Capture second = backend->capture();
    EXPECT_EQ(r.stats().modulated, 0u);
    EXPECT_EQ(r.stats().baked, 1u);
    EXPECT_TRUE(near(second.at(240, 160), channel(first.at(240, 160), 0), channel(first.at(240, 160), 1),
                     channel(first.at(240, 160), 2), 1));
    for (float a : {0.4f, 0.3f, 0.2f}) {
        img->alpha = a;
        backend->capture();
        EXPECT_EQ(r.stats().modulated, 1u) << a;
    }
    EXPECT_EQ(r.stats().baked, 1u);
}

// A text at its own size is rasterised at the pixel size it is shown, even a fractional one, and
// copied 1:1: as wide as its measured box at that scale.
TEST_F(Headless, TextAtItsOwnSizeIsCopiedOneToOneAtAFractionalScale) {
    open(720, 480);                                                        // one and a half pixels a point
    auto t = newText(&root(), "Stack the burger", 240, 160, "Impact", 15); // 22.5 pixels
    t->color = Color::rgb(255, 255, 255);
    const Capture f = backend->capture();
    EXPECT_EQ(backend->renderer().stats().scaled, 0u);
    int left = f.width, right = -1;
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x)
            if (channel(f.at(x, y), 0) > 128) left = std::min(left, x), right = std::max(right, x);
    EXPECT_NEAR(right - left + 1, t->width() * 1.5f, 4);
}

// The renderer keeps textures up to its budget: what a frame no longer draws (a scene left
// behind) goes first, and comes back from the disk cache when it is shown again.
TEST_F(Headless, TexturesNotDrawnGoOnceTheBudgetIsReachedAndComeBackFromTheDisk) {
    open(480, 320);
    SdlRenderer& r = backend->renderer();
    r.setDiskCache((dir / "rasters").string());
    r.setTextureBudget(250 * 250 * 4); // one picture of 200 x 200 pixels fits, two do not
    const std::string a = svg("a.svg", "<rect width=\"100\" height=\"100\" fill=\"#ff0000\"/>");
    const std::string b = svg("b.svg", "<rect width=\"100\" height=\"100\" fill=\"#0000ff\"/>");
    auto first = newImage(&root(), a, 200, 200);
    first->x = 240;
    first->y = 160;
    backend->capture();
    first->removeSelf();
    auto second = newImage(&root(), b, 200, 200);
    second->x = 240;
    second->y = 160;
    backend->capture(); // both do not fit: the one not drawn goes
    EXPECT_EQ(r.stats().textures, 1u);
    EXPECT_LE(r.stats().textureBytes, 250u * 250u * 4u);
    r.finishWork(); // the disk writes
    second->removeSelf();
    auto again = newImage(&root(), a, 200, 200);
    again->x = 240;
    again->y = 160;
    const Capture f = backend->capture();
    EXPECT_TRUE(near(f.at(240, 160), 255, 0, 0));
    EXPECT_EQ(r.stats().fromDisk, 1u);
}

// Masters are rasterised into exactly the box asked for: the root gets that size, a view box
// (its own, or one from its own size) and no preserved aspect ratio; what has no size stays.
TEST(SvgSize, TheRootIsSizedToTheBoxAndStretched) {
    struct Case {
        const char* in;
        const char* want;
    };
    const Case cases[] = {
        {R"(<svg xmlns="x" width="90" height="74.7" viewBox="0 0 90 74.7"><rect/></svg>)",
         R"(<svg width="30" height="20" viewBox="0 0 90 74.7" preserveAspectRatio="none" xmlns="x"><rect/></svg>)"},
        {R"(<?xml version="1.0"?><svg width='40' height='20'><g/></svg>)",
         R"(<?xml version="1.0"?><svg width="30" height="20" viewBox="0 0 40 20" preserveAspectRatio="none"><g/></svg>)"},
        {R"(<svg viewBox="0 0 8 8" preserveAspectRatio="xMidYMid slice"/>)",
         R"(<svg width="30" height="20" viewBox="0 0 8 8" preserveAspectRatio="none"/>)"},
        {R"(<svg width="10mm" height="5mm"><g/></svg>)", R"(<svg width="10mm" height="5mm"><g/></svg>)"},
        {"no markup", "no markup"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(svgSizedTo(c.in, 30, 20), c.want) << c.in;
}
