// The game's files beside its save when someone has planted something in their place: a link to
// /dev/zero or to a file outside the folder, a fifo, a device node. Nothing blocks, nothing grows
// without bound, nothing outside the folder changes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "engine/platform/DesktopPlatform.hpp"
#include "engine/platform/Files.hpp"
#include "engine/platform/InstanceLock.hpp"

namespace fs = std::filesystem;
using eng::FileRead;

namespace {

struct TempDir {
    fs::path path;
    TempDir() {
        std::string tmpl = (fs::temp_directory_path() / "grubbly-files-XXXXXX").string();
        path = mkdtemp(tmpl.data());
    }
    ~TempDir() { fs::remove_all(path); }
};

std::string bytesOf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What may be planted at a path, and how to plant it.
struct Plant {
    const char* what;
    std::function<void(const fs::path& at, const fs::path& victim)> make;
    FileRead::Status read; // what reading it gives
};

const std::vector<Plant>& plants() {
    static const std::vector<Plant> all = {
        {"a link to /dev/zero",
         [](const fs::path& at, const fs::path&) { fs::create_symlink("/dev/zero", at); },
         FileRead::Status::NotRegular},
        {"a link to a file outside the folder",
         [](const fs::path& at, const fs::path& victim) { fs::create_symlink(victim, at); },
         FileRead::Status::NotRegular},
        {"a fifo", [](const fs::path& at, const fs::path&) { ASSERT_EQ(mkfifo(at.c_str(), 0644), 0); },
         FileRead::Status::NotRegular},
        {"a folder", [](const fs::path& at, const fs::path&) { fs::create_directory(at); },
         FileRead::Status::NotRegular},
    };
    return all;
}

// Runs fn with a deadline: a test that would hang on a fifo fails instead.
template <class F> bool finishesSoon(F fn) {
    auto done = std::async(std::launch::async, fn);
    return done.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
}

} // namespace

TEST(Files, ReadingTakesOnlyARegularFileWithinItsCap) {
    TempDir dir;
    const fs::path victim = dir.path / "victim";
    std::ofstream(victim) << "secret";
    for (const auto& p : plants()) {
        SCOPED_TRACE(p.what);
        const fs::path at = dir.path / "planted";
        fs::remove_all(at);
        p.make(at, victim);
        FileRead r;
        ASSERT_TRUE(finishesSoon([&] { r = eng::readRegularFile(at.string(), {.maxBytes = 64}); }));
        EXPECT_EQ(r.status, p.read);
        EXPECT_TRUE(r.bytes.empty());
        EXPECT_FALSE(r.error.empty());
    }
    fs::remove_all(dir.path / "planted");
    EXPECT_EQ(eng::readRegularFile((dir.path / "planted").string()).status, FileRead::Status::Missing);
    EXPECT_EQ(eng::readRegularFile(victim.string(), {.maxBytes = 5}).status, FileRead::Status::TooLarge);
    const auto ok = eng::readRegularFile(victim.string(), {.maxBytes = 6});
    EXPECT_TRUE(ok.ok());
    EXPECT_EQ(ok.bytes, "secret");
    // A file the user names may be a link to a regular file; never to a device.
    const fs::path link = dir.path / "link";
    fs::create_symlink(victim, link);
    EXPECT_EQ(eng::readRegularFile(link.string(), {.followLinks = true}).bytes, "secret");
    fs::remove(link);
    fs::create_symlink("/dev/zero", link);
    EXPECT_EQ(eng::readRegularFile(link.string(), {.followLinks = true}).status,
              FileRead::Status::NotRegular);
}

TEST(Files, WritingNeverGoesThroughOrOverAnythingButARegularFile) {
    TempDir dir;
    const fs::path victim = dir.path / "outside" / "victim";
    fs::create_directories(victim.parent_path());
    std::ofstream(victim) << "secret";
    const fs::path folder = dir.path / "data";
    fs::create_directories(folder);
    std::vector<Plant> all = plants();
    if (geteuid() == 0)
        all.push_back({"a device node (as /dev/full is)",
                       [](const fs::path& at, const fs::path&) {
                           ASSERT_EQ(mknod(at.c_str(), S_IFCHR | 0666, makedev(1, 7)), 0);
                       },
                       FileRead::Status::NotRegular});
    for (const auto& p : all) {
        SCOPED_TRACE(p.what);
        const fs::path at = folder / "target";
        fs::remove_all(at);
        p.make(at, victim);
        const auto type = fs::symlink_status(at).type();
        std::string why;
        bool wrote = true;
        ASSERT_TRUE(finishesSoon([&] { wrote = eng::writeFileAtomically(at.string(), "new", why); }));
        EXPECT_FALSE(wrote);
        EXPECT_NE(why.find("not written over"), std::string::npos) << why;
        EXPECT_EQ(fs::symlink_status(at).type(), type); // still what was planted
        EXPECT_EQ(bytesOf(victim), "secret");
        fs::remove_all(at);
    }
    // Its temporary file is its own: a link planted at any name it might use is never followed,
    // and nothing is left behind.
    for (const char* name : {"target.tmp", ".target.tmp", "target.part"})
        fs::create_symlink(victim, folder / name);
    std::string why;
    EXPECT_TRUE(eng::writeFileAtomically((folder / "target").string(), "new", why)) << why;
    EXPECT_TRUE(eng::writeFileAtomically((folder / "target").string(), "newer", why)) << why;
    EXPECT_EQ(bytesOf(folder / "target"), "newer");
    EXPECT_EQ(bytesOf(victim), "secret");
    size_t files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder))
        ++files;
    EXPECT_EQ(files, 4u);
}

TEST(Files, TheLockAndTheDeviceIdLeavePlantedFilesAlone) {
    for (const auto& p : plants()) {
        SCOPED_TRACE(p.what);
        TempDir dir;
        const fs::path victim = dir.path / "victim";
        std::ofstream(victim) << "secret";
        const fs::path data = dir.path / "data";
        fs::create_directories(data);
        p.make(data / eng::InstanceLock::fileName, victim);
        p.make(data / "device-id", victim);
        ASSERT_TRUE(finishesSoon([&] {
            eng::InstanceLock lock(data.string());
            EXPECT_EQ(lock.state(), eng::InstanceLock::State::Failed);
            EXPECT_FALSE(lock.error().empty());
            eng::LaunchOptions o;
            o.dataDir = data.string();
            const std::string id = eng::DesktopPlatform(o, 480, 320).device().deviceId;
            EXPECT_EQ(id.size(), 32u);
            EXPECT_EQ(id.find("secret"), std::string::npos);
        }));
        EXPECT_EQ(bytesOf(victim), "secret"); // neither truncated nor given a pid or an id
    }
}
