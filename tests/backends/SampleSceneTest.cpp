#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/Engine.hpp"
#include "engine/backends/headless/HeadlessBackend.hpp"
#include "engine/sample/SampleScene.hpp"

using namespace eng;

// The engine's sample scene drawn headless, as a person would look at it: the picture lands in the
// build folder (sample.png) so anyone can open it after a test run.
TEST(SampleScene, DrawsAFullFrameHeadless) {
    LaunchOptions o;
    o.dataDir = std::string(GRUBBLY_TEST_BINARY_DIR) + "/sample-data"; // its caches stay in the build
    Engine engine{o};
    HeadlessBackend backend(engine, 1136, 640);
    ASSERT_TRUE(backend.ok());
    showSampleScene(engine);
    backend.advance(1500); // let the spinning sector and the fades move
    const Capture frame = backend.capture();
    ASSERT_EQ(frame.width, 1136);
    ASSERT_EQ(frame.height, 640);

    // Not a blank frame: many distinct colours across the picture.
    std::set<std::uint32_t> colours;
    for (int y = 0; y < frame.height; y += 8)
        for (int x = 0; x < frame.width; x += 8)
            colours.insert(frame.at(x, y) >> 8);
    EXPECT_GT(colours.size(), 40u);

    const std::string out = std::string(GRUBBLY_TEST_BINARY_DIR) + "/sample.png";
    EXPECT_TRUE(backend.screenshot(out));
    EXPECT_TRUE(std::filesystem::exists(out));
}
