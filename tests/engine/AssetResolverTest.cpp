/*
 * Checks how logical asset names turn into real files, and how raw bytes are decoded as UTF-8 or
 * probed as images. Each fixture test starts from empty build and source trees, fills them with
 * one-byte files through touch, and then asks a resolver which path wins. Build is passed before
 * source, so it wins when both hold an equal candidate; a language variant outranks that root
 * order. The last two tests need no trees and work on byte strings with known results.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/AssetResolver.hpp"
#include "engine/assets/ImageProbe.hpp"
#include "support/Pictures.hpp"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// Members initialise in declaration order, so base has to stay ahead of build and source, which
// are derived from it. The process id keeps test processes running at the same time out of each
// other's folders.
struct Roots : ::testing::Test {
    fs::path base = fs::temp_directory_path() / ("grubbly_assets_" + std::to_string(::getpid()));
    fs::path build = base / "build", source = base / "source";
    void SetUp() override {
        // Tests in one process share the same base path, so leftovers from an interrupted run are
        // cleared before the two empty roots are made.
        fs::remove_all(base);
        fs::create_directories(build);
        fs::create_directories(source);
    }
    void TearDown() override { fs::remove_all(base); }
    void touch(const fs::path& p) {
        // An ofstream does not create missing folders; without this step the open would fail
        // silently and the file would never exist.
        fs::create_directories(p.parent_path());
        std::ofstream(p) << "x";
    }
    // Root order is the search order: build first, then source. Swapping them would break the
    // expectations where both trees hold the same file.
    AssetResolver resolver() const { return AssetResolver({build.string(), source.string()}); }
};

} // namespace

TEST_F(Roots, ImagesMapToTheirVectorMasterBuildTreeFirst) {
    touch(source / "game/ui/pause.svg");
    touch(source / "game/ui/back.svg");
    touch(build / "game/ui/back.svg");
    touch(source / "photos/face.jpg");
    const auto r = resolver();

    auto pause = r.resolveImage("media/game/ui/pause.png");
    ASSERT_TRUE(pause);
    EXPECT_TRUE(pause->vector);
    EXPECT_EQ(pause->file, (source / "game/ui/pause.svg").string());
    EXPECT_EQ(r.resolveImage("media/game/ui/back.jpg")->file, (build / "game/ui/back.svg").string());
    // No master: a raster file of that very name.
    auto face = r.resolveImage("media/photos/face.jpg");
    ASSERT_TRUE(face);
    EXPECT_FALSE(face->vector);

    EXPECT_FALSE(r.resolveImage("media/game/ui/none.png"));
    // Joined naively to the build root, this path would reach source/game/ui/pause, whose .svg
    // does exist, so the miss comes from refusing the ".." and not from an absent file.
    EXPECT_FALSE(r.resolveImage("media/../source/game/ui/pause.png")); // never climbs out of media
    EXPECT_FALSE(r.resolveImage(""));
    // A file the game wrote itself, outside media/.
    touch(base / "caches/123.jpg");
    // The absolute path is taken as it stands, although base itself is not one of the resolver's
    // roots.
    EXPECT_TRUE(r.resolveImage((base / "caches/123.jpg").string()));
}

// The variant lives in a folder named after the language, beside the plain picture: page/1/p1
// becomes page/1/ja/p1. With "ja" set, p1 comes from source even though build has a plain p1, and
// the raster ja/sign.png beats the vector sign.svg.
TEST_F(Roots, ALanguageVariantComesBeforeThePictureItReplaces) {
    touch(build / "tutorials/page/1/p1.svg");
    touch(source / "tutorials/page/1/ja/p1.svg"); // a variant anywhere beats the plain picture
    touch(source / "tutorials/page/1/p2.svg");    // no variant: the plain one
    touch(source / "store/ja/sign.png");          // raster variants too
    touch(source / "store/sign.svg");
    touch(source / "ja/logo.svg");
    touch(source / "logo.svg");
    auto r = resolver();
    // Captures the resolver by reference, so the same helper sees every later setLanguage call. A
    // miss becomes "none" instead of dereferencing an empty result.
    const auto file = [&](const std::string& logical) {
        auto res = r.resolveImage(logical);
        return res ? res->file : std::string("none");
    };
    EXPECT_EQ(file("media/tutorials/page/1/p1.png"), (build / "tutorials/page/1/p1.svg").string());

    r.setLanguage("ja");
    EXPECT_EQ(r.language(), "ja");
    EXPECT_EQ(file("media/tutorials/page/1/p1.png"), (source / "tutorials/page/1/ja/p1.svg").string());
    EXPECT_EQ(file("media/tutorials/page/1/p2.png"), (source / "tutorials/page/1/p2.svg").string());
    EXPECT_EQ(file("media/store/sign.png"), (source / "store/ja/sign.png").string());
    EXPECT_EQ(file("media/logo.png"), (source / "ja/logo.svg").string());
    EXPECT_EQ(file("media/tutorials/page/1/p3.png"), "none");

    // No "en" folder exists, so a valid language without variants falls back to the plain picture.
    r.setLanguage("en");
    EXPECT_EQ(file("media/tutorials/page/1/p1.png"), (build / "tutorials/page/1/p1.svg").string());
    // A code that is not a plain name never becomes part of a path.
    for (const char* bad : {"../ja", "ja/..", "..", "j a", ""}) {
        // A rejected code leaves the language empty instead of keeping the previous one, and
        // lookups return to the plain picture.
        r.setLanguage(bad);
        EXPECT_EQ(r.language(), "") << bad;
        EXPECT_EQ(file("media/tutorials/page/1/p1.png"), (build / "tutorials/page/1/p1.svg").string()) << bad;
    }
}

// The .mp3 in the request is only a logical name. bgm_1 has an .ogg in build and a .wav in source
// and yields the .ogg; click has only a .wav, so that is used.
TEST_F(Roots, SoundsPreferOggThenWav) {
    touch(build / "audio/bgm_1.ogg");
    touch(source / "audio/bgm_1.wav");
    touch(source / "audio/click.wav");
    const auto r = resolver();
    EXPECT_EQ(r.resolveSound("media/audio/bgm_1.mp3"), (build / "audio/bgm_1.ogg").string());
    EXPECT_EQ(r.resolveSound("media/audio/click.mp3"), (source / "audio/click.wav").string());
    EXPECT_FALSE(r.resolveSound("media/audio/none.mp3"));
}

// Unknown and empty names both map to regular.ttf, so the mapping gives a file name for every
// input tried here. Finding the file is a separate step that looks in the roots' fonts folders
// before the system folders.
TEST_F(Roots, FontsByLogicalNameWithASystemFallback) {
    EXPECT_EQ(AssetResolver::fontFileName("Abadi MT Condensed Extra Bold"), "hobo.ttf");
    EXPECT_EQ(AssetResolver::fontFileName("Impact"), "impact.ttf");
    EXPECT_EQ(AssetResolver::fontFileName("Edo"), "edo.ttf");
    EXPECT_EQ(AssetResolver::fontFileName(""), "regular.ttf");
    EXPECT_EQ(AssetResolver::fontFileName("Helvetica"), "regular.ttf");

    touch(source / "fonts/impact.ttf");
    const fs::path system = base / "system";
    // This folder sorts ahead of dejavu, so choosing DejaVu for "Edo" below cannot be the result
    // of simply taking the first font found.
    touch(system / "a/first.ttf");
    touch(system / "dejavu/DejaVuSans-Bold.ttf");
    const AssetResolver r({build.string(), source.string()}, {system.string()});
    EXPECT_EQ(r.resolveFont("Impact"), (source / "fonts/impact.ttf").string());
    // Not copied yet: a face of the font folders so text still draws, DejaVu's first.
    EXPECT_EQ(r.resolveFont("Edo"), (system / "dejavu/DejaVuSans-Bold.ttf").string());
    EXPECT_EQ(r.resolveFont(""), (system / "a/first.ttf").string()); // no DejaVu Sans: the first TTF
    // With no roots and a missing system folder the result is an empty string, which callers have
    // to be ready for.
    EXPECT_EQ(AssetResolver({}, {(base / "nothing").string()}).resolveFont("Edo"), "");
}

// The bold and regular faces sit in different roots, so each lookup also shows that both roots are
// searched.
TEST_F(Roots, JapaneseFallsBackToABoldFaceForBoldFonts) {
    for (const char* f : {"Abadi MT Condensed Extra Bold", "Impact", "Edo"})
        EXPECT_TRUE(AssetResolver::isBoldFont(f)) << f;
    EXPECT_FALSE(AssetResolver::isBoldFont(""));
    EXPECT_FALSE(AssetResolver::isBoldFont("Helvetica"));

    touch(source / "fonts/cjk.ttf");
    touch(build / "fonts/cjk-bold.ttf");
    const auto r = resolver();
    EXPECT_EQ(r.resolveCjkFont(true), (build / "fonts/cjk-bold.ttf").string());
    EXPECT_EQ(r.resolveCjkFont(false), (source / "fonts/cjk.ttf").string());
}

// Well-formed sequences of one, two and three bytes give one code point each. Bad input gives
// U+FFFD per bad byte and decoding carries on: the stray FF costs one, "b" survives, and the
// cut-off E3 83 costs two. The literal is split after \xFF because the b would otherwise be read
// as another hex digit.
TEST(Utf8, DecodesAndSurvivesBadBytes) {
    EXPECT_EQ(decodeUtf8("a\xC3\xA9\xE3\x83\x90"), (std::vector<char32_t>{U'a', U'\u00e9', U'\u30d0'}));
    EXPECT_EQ(decodeUtf8("\xFF"
                         "b\xE3\x83"),
              (std::vector<char32_t>{0xFFFD, U'b', 0xFFFD, 0xFFFD}));
}

TEST(ImageProbe, FormatAndSizeFromTheHeaderAlone) {
    using eng::ImageFormat;
    using eng::probeImage;
    // A JPEG: start, an APP0 segment, fill bytes, then a baseline frame of 640x480.
    std::string jpeg("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 20);
    // The frame stores height before width: 01 E0 is 480 and 02 80 is 640. Cutting the data to 28
    // bytes, as done below, ends it right after the height, so the width is missing.
    jpeg += std::string("\xFF\xFF\xC0\x00\x11\x08\x01\xE0\x02\x80\x03", 11);
    const std::string png = testsupport::pngHeaderOnly(300, 200);
    auto p = probeImage(png);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->format, ImageFormat::Png);
    EXPECT_EQ(p->width, 300);
    EXPECT_EQ(p->height, 200);
    auto j = probeImage(jpeg);
    ASSERT_TRUE(j);
    EXPECT_EQ(j->format, ImageFormat::Jpeg);
    EXPECT_EQ(j->width, 640);
    EXPECT_EQ(j->height, 480);
    // Nothing else passes: text, a cut header, no size, a scan before any frame, an SVG.
    for (const std::string& bad :
         {std::string("<html>404</html>"), png.substr(0, 20), testsupport::pngHeaderOnly(0, 10),
          std::string("\xFF\xD8\xFF\xDA\x00\x02", 6), jpeg.substr(0, 28), std::string("<svg/>"),
          std::string()})
        EXPECT_FALSE(probeImage(bad)) << bad.size();
    EXPECT_FALSE(eng::probeImageFile("/nonexistent/picture.png"));
}
