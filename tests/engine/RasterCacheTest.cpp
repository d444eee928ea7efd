/*
 * Runs RasterCache against a real directory and checks that a load gives back the stored raster or
 * nothing. An entry is found by its master's path, the size asked for and a number that changes
 * with the master's bytes. Some tests alter files behind the cache's back, and one pushes it past
 * its byte bound and reopens the directory with a second object, which can learn what the first
 * did only from the disk.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <random>
#include <thread>

#include <sys/stat.h>

#include "engine/render/RasterCache.hpp"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// GoogleTest builds a new fixture for each test, so the random name gives each its own directory,
// removed again in TearDown even after a failed ASSERT.
struct DiskCache : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("grubbly_rasters_" + std::to_string(std::random_device{}()));
    void TearDown() override { fs::remove_all(dir); }

    // Four bytes a pixel in a repeating pattern. Seeds 1 and 2 start 1, 8, 15 and 2, 9, 16, so two
    // such pictures of one size differ in every byte and cannot be taken for each other.
    static CachedRaster picture(int w, int h, std::uint8_t seed) {
        CachedRaster r;
        r.width = w;
        r.height = h;
        r.rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        for (size_t i = 0; i < r.rgba.size(); ++i)
            r.rgba[i] = static_cast<std::uint8_t>((i * 7 + seed) & 0xFF);
        return r;
    }
};

} // namespace

TEST_F(DiskCache, KeepsARasterForItsMasterSizeAndBytes) {
    RasterCache cache(dir.string());
    CachedRaster r = picture(30, 20, 1);
    r.opaque = true;
    ASSERT_TRUE(cache.store("/m/a.svg", 30, 21, 111, r)); // asked for 30x21, came out 30x20
    auto back = cache.load("/m/a.svg", 30, 21, 111);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 30);
    EXPECT_EQ(back->height, 20);
    EXPECT_TRUE(back->opaque);
    EXPECT_EQ(back->rgba, r.rgba);
    // Another size, another master, or the same master with other bytes: nothing.
    EXPECT_FALSE(cache.load("/m/a.svg", 60, 42, 111));
    EXPECT_FALSE(cache.load("/m/b.svg", 30, 21, 111));
    EXPECT_FALSE(cache.load("/m/a.svg", 30, 21, 112));
    // An edited master's raster replaces the old one.
    ASSERT_TRUE(cache.store("/m/a.svg", 30, 21, 112, picture(30, 20, 2)));
    // fileFor takes the path and size but not the number for the bytes, so a master has one file
    // per size, and storing under 112 overwrites what was stored under 111.
    EXPECT_FALSE(cache.load("/m/a.svg", 30, 21, 111));
    EXPECT_EQ(cache.load("/m/a.svg", 30, 21, 112)->rgba, picture(30, 20, 2).rgba);
}

TEST_F(DiskCache, ADamagedOrTruncatedFileIsIgnoredAndRewritten) {
    RasterCache cache(dir.string());
    const CachedRaster r = picture(40, 40, 3);
    const std::string file = cache.fileFor("/m/a.svg", 40, 40);
    // Each round stores the raster afresh, so the damage starts from a whole file and the store
    // also has to replace what the previous round left behind.
    auto damage = [&](auto&& how) {
        ASSERT_TRUE(cache.store("/m/a.svg", 40, 40, 9, r));
        std::string bytes;
        {
            std::ifstream in(file, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        how(bytes);
        // The temporary stream closes at the end of this statement, so the damaged bytes are on
        // disk before the load reads them.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        EXPECT_FALSE(cache.load("/m/a.svg", 40, 40, 9));
    };
    damage([](std::string& b) { b.resize(b.size() / 2); });    // cut short
    damage([](std::string& b) { b[b.size() - 6] ^= 0x5A; });   // a flipped byte in the payload
    damage([](std::string& b) { b[30] ^= 0x01; });             // a wrong size in the header
    damage([](std::string& b) { b = "not a raster at all"; }); // something else entirely
    damage([](std::string& b) { b.clear(); });                 // empty
    ASSERT_TRUE(cache.store("/m/a.svg", 40, 40, 9, r));
    EXPECT_EQ(cache.load("/m/a.svg", 40, 40, 9)->rgba, r.rgba);
}

TEST_F(DiskCache, StaysUnderItsBoundDroppingWhatWasUsedLongestAgo) {
    // Noise does not pack: each file is about 40 KB, so the bound holds about six.
    std::mt19937 gen(5);
    // The fixed seed makes runs repeatable, and the generator is shared between calls, so each
    // picture gets different noise.
    auto noise = [&] {
        CachedRaster r;
        r.width = r.height = 100;
        r.rgba.resize(100 * 100 * 4);
        for (auto& v : r.rgba)
            v = static_cast<std::uint8_t>(gen());
        return r;
    };
    const size_t bound = 250 * 1000;
    {
        RasterCache cache(dir.string(), bound);
        for (int i = 0; i < 5; ++i)
            ASSERT_TRUE(cache.store("/m/" + std::to_string(i), 100, 100, 1, noise()));
        // With room for six, this use decides who goes. The order becomes 1, 2, 3, 4, 0; storing 5
        // fills the cache, and 6, 7 and 8 push out 1, 2 and 3. Without it, 0 would be dropped
        // first.
        ASSERT_TRUE(cache.load("/m/0", 100, 100, 1)); // the oldest, used again
        for (int i = 5; i < 9; ++i)
            ASSERT_TRUE(cache.store("/m/" + std::to_string(i), 100, 100, 1, noise()));
        EXPECT_LE(cache.totalBytes(), bound);
        EXPECT_TRUE(cache.load("/m/0", 100, 100, 1));
        EXPECT_FALSE(cache.load("/m/1", 100, 100, 1));
        EXPECT_TRUE(cache.load("/m/8", 100, 100, 1));
    }
    // A later run finds the files, and their order of use, where this one left them.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    RasterCache later(dir.string(), bound);
    EXPECT_GT(later.totalBytes(), 0u);
    EXPECT_LE(later.totalBytes(), bound);
    // The checks above used 0 and 8 last, so 4 is now the oldest of the six files left and makes
    // way for 9.
    ASSERT_TRUE(later.store("/m/9", 100, 100, 1, noise())); // over the bound again
    EXPECT_LE(later.totalBytes(), bound);
    EXPECT_FALSE(later.load("/m/4", 100, 100, 1)); // stored early, never used since
    EXPECT_TRUE(later.load("/m/0", 100, 100, 1));  // used late in the earlier run
    EXPECT_TRUE(later.load("/m/8", 100, 100, 1));
}

TEST_F(DiskCache, APlantedFileIsNeverReadNorWaitedFor) {
    RasterCache cache(dir.string());
    const CachedRaster r = picture(40, 40, 4);
    ASSERT_TRUE(cache.store("/m/a.svg", 40, 40, 9, r));
    const std::string file = cache.fileFor("/m/a.svg", 40, 40);
    // Each plant would trip a plain read in its own way: /dev/zero never ends, opening a fifo for
    // reading waits for a writer, and the last is 1,048,576 bytes where the raster has 40 x 40 x 4
    // = 6,400.
    const std::vector<std::pair<const char*, std::function<void()>>> plants = {
        {"a link to /dev/zero", [&] { fs::create_symlink("/dev/zero", file); }},
        {"a fifo", [&] { ASSERT_EQ(mkfifo(file.c_str(), 0644), 0); }},
        {"a file far larger than any raster", [&] { std::ofstream(file) << std::string(1 << 20, 'x'); }},
    };
    for (const auto& [what, plant] : plants) {
        SCOPED_TRACE(what);
        // Removes the link or fifo itself, not what it points to. The name must be free, as
        // create_symlink and mkfifo both fail on an existing one.
        fs::remove(file);
        plant();
        // The load runs on its own thread so that the wait can have a limit: one that blocks is
        // reported as a failure after five seconds.
        auto done =
            std::async(std::launch::async, [&] { return cache.load("/m/a.svg", 40, 40, 9).has_value(); });
        ASSERT_EQ(done.wait_for(std::chrono::seconds(5)), std::future_status::ready);
        EXPECT_FALSE(done.get());
    }
    // A link is not written through either: the raster takes its place.
    fs::remove(file);
    // The target lies beside the cache directory, not in it, so TearDown does not reach it and the
    // test removes it at the end.
    const fs::path victim = dir.parent_path() / (dir.filename().string() + "-victim");
    std::ofstream(victim) << "secret";
    fs::create_symlink(victim, file);
    EXPECT_FALSE(cache.store("/m/a.svg", 40, 40, 9, r));
    std::ifstream in(victim);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "secret");
    fs::remove(victim);
}
