/*
 * Checks how DesktopPlatform works out the device's description, its folders and which links it
 * opens. Values come first from the launch options, then from the constructor's arguments, then
 * from the process environment, and the tests leave out one source at a time to see the next take
 * over. Folders are made on the real disk under a temporary path. Environment variables belong to
 * the whole process, so the tests that set them undo that before they end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/platform/DesktopPlatform.hpp"

namespace fs = std::filesystem;
using eng::DesktopPlatform;

namespace {

// The name comes from the process id, so two of these alive at once would share one directory. The
// constructor clears leftovers but creates nothing: making the folders is left to the platform
// under test.
struct TempDir {
    fs::path path = fs::temp_directory_path() / ("grubbly_platform_" + std::to_string(::getpid()));
    TempDir() { fs::remove_all(path); }
    ~TempDir() { fs::remove_all(path); }
};

} // namespace

// Both functions take the raw string. A suffix after a dot or an at sign is cut, hyphens become
// underscores, and "C" or an empty string falls back to en_US. Chinese keeps its script in the
// interface language: zh_TW has none written, so the region decides and gives zh-Hant, while
// zh-Hant-HK names it outright.
TEST(Platform, LocaleAndInterfaceLanguage) {
    struct Case {
        const char* raw;
        const char* locale;
        const char* ui;
    } cases[] = {
        {"ja_JP", "ja_JP", "ja"},      {"en_GB.UTF-8", "en_GB", "en"},
        {"C", "en_US", "en"},          {"zh_TW", "zh_TW", "zh-Hant"},
        {"zh_CN", "zh_CN", "zh-Hans"}, {"zh-Hant-HK", "zh_Hant_HK", "zh-Hant"},
        {"de_DE@euro", "de_DE", "de"}, {"", "en_US", "en"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(DesktopPlatform::normaliseLocale(c.raw), c.locale);
        EXPECT_EQ(DesktopPlatform::uiLanguageFor(c.raw), c.ui);
    }
}

TEST(Platform, CommandLineWinsOverTheSystem) {
    TempDir dir;
    eng::LaunchOptions o;
    o.dataDir = dir.path.string();
    o.screenWidth = 1136;
    o.screenHeight = 640;
    o.model = "iPhone5,2";
    o.platform = "iPhone OS";
    o.locale = "ja_JP";
    DesktopPlatform p(o, 800, 600, "fr_FR");
    EXPECT_EQ(p.device().model, "iPhone5,2");
    EXPECT_EQ(p.device().platformName, "iPhone OS");
    EXPECT_EQ(p.device().pixelWidth, 1136);
    EXPECT_EQ(p.device().pixelHeight, 640);
    EXPECT_EQ(p.device().locale, "ja_JP");
    EXPECT_EQ(p.device().uiLanguage, "ja");

    o = {};
    // The reset above cleared the data directory too. Without setting it again the platform would
    // use the per-user folders instead of the temporary one.
    o.dataDir = dir.path.string();
    DesktopPlatform fromSystem(o, 800, 600, "fr_FR");
    EXPECT_EQ(fromSystem.device().pixelWidth, 800);
    EXPECT_EQ(fromSystem.device().locale, "fr_FR");
    EXPECT_EQ(fromSystem.device().platformName, "Linux");
    EXPECT_FALSE(fromSystem.device().model.empty());

    ::setenv("LC_ALL", "pt_BR.UTF-8", 1);
    // With neither an option nor a locale argument the environment decides, and its value is
    // normalised like the others: pt_BR.UTF-8 becomes pt_BR.
    DesktopPlatform fromEnv(o, 800, 600);
    ::unsetenv("LC_ALL");
    EXPECT_EQ(fromEnv.device().locale, "pt_BR");
}

TEST(Platform, FoldersAreCreatedUnderTheDataDirAndTheDeviceIdIsStable) {
    TempDir dir;
    eng::LaunchOptions o;
    // Neither "nested" nor its parent exists yet, so the missing parents must be created as well.
    o.dataDir = (dir.path / "nested" / "data").string();
    std::string id;
    {
        DesktopPlatform p(o, 480, 320);
        EXPECT_TRUE(fs::is_directory(p.documentsDir()));
        EXPECT_TRUE(fs::is_directory(p.cachesDir()));
        EXPECT_NE(p.documentsDir(), p.cachesDir());
        EXPECT_EQ(fs::path(p.cachesDir()).parent_path(), fs::path(o.dataDir));
        fs::remove_all(p.cachesDir()); // wiped behind the game's back: made again when asked for
        EXPECT_TRUE(fs::is_directory(p.cachesDir()));
        id = p.device().deviceId;
    }
    // The first platform is gone and its caches folder was wiped, so the id has to come from
    // something else kept under the data directory.
    EXPECT_EQ(DesktopPlatform(o, 480, 320).device().deviceId, id);
    EXPECT_EQ(id.size(), 32u);
}

// Without --data-dir the per-user folders follow the XDG variables when they are absolute paths
// (else the usual dot folders).
TEST(Platform, PerUserFoldersFollowTheXdgVariables) {
    TempDir dir;
    // "set" is kept apart from "was" because a variable that is set but empty must be restored as
    // empty, not removed.
    struct Var {
        const char* name;
        std::string was;
        bool set;
    } vars[] = {{"XDG_DATA_HOME", "", false}, {"XDG_CACHE_HOME", "", false}, {"XDG_CONFIG_HOME", "", false}};
    // The old values are copied into strings before the first setenv, which may invalidate the
    // pointer getenv returned. The checks below are EXPECTs, which do not leave the test, so a
    // failed one still reaches the loop that restores them.
    for (auto& v : vars)
        if (const char* old = std::getenv(v.name)) v.was = old, v.set = true;
    ::setenv("XDG_DATA_HOME", (dir.path / "data").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (dir.path / "cache").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (dir.path / "config").c_str(), 1);
    {
        DesktopPlatform p(eng::LaunchOptions{}, 480, 320);
        EXPECT_EQ(fs::path(p.documentsDir()), dir.path / "data" / "grubbly" / "Documents");
        EXPECT_EQ(fs::path(p.cachesDir()), dir.path / "cache" / "grubbly");
        EXPECT_TRUE(fs::is_directory(p.cachesDir()));
        EXPECT_EQ(fs::path(DesktopPlatform::defaultConfigDir()), dir.path / "config" / "grubbly");
    }
    ::unsetenv("XDG_CACHE_HOME");
    EXPECT_EQ(fs::path(DesktopPlatform::defaultCacheDir()),
              fs::path(std::getenv("HOME")) / ".cache" / "grubbly");
    // A relative value is ignored (the XDG rule), not taken from wherever the game was started.
    ::setenv("XDG_DATA_HOME", "rel/data", 1);
    ::setenv("XDG_CACHE_HOME", "./cache", 1);
    ::setenv("XDG_CONFIG_HOME", "config", 1);
    // HOME has to be set for this test, since both the expected paths and the dot folders start
    // from it.
    const fs::path home(std::getenv("HOME"));
    EXPECT_EQ(fs::path(DesktopPlatform::defaultDataDir()), home / ".local" / "share" / "grubbly");
    EXPECT_EQ(fs::path(DesktopPlatform::defaultCacheDir()), home / ".cache" / "grubbly");
    EXPECT_EQ(fs::path(DesktopPlatform::defaultConfigDir()), home / ".config" / "grubbly");
    for (auto& v : vars)
        v.set ? (void)::setenv(v.name, v.was.c_str(), 1) : (void)::unsetenv(v.name);
}

TEST(Platform, LinksAreRecordedAndOnlySafeSchemesOpen) {
    TempDir dir;
    eng::LaunchOptions o;
    o.dataDir = dir.path.string();
    DesktopPlatform p(o, 480, 320);
    std::vector<std::string> handed;
    p.setLinkOpener([&](const std::string& u) {
        handed.push_back(u);
        return true;
    });
    EXPECT_TRUE(p.openURL("https://example.com/grubbly"));
    // Accepted and recorded, yet not handed to the opener: openURL returning true does not mean
    // the opener was called.
    EXPECT_TRUE(p.openURL("itms-apps://itunes.apple.com/app/id123"));
    EXPECT_FALSE(p.openURL("file:///etc/passwd"));
    // The scheme is fine here; the space alone gets it refused.
    EXPECT_FALSE(p.openURL("https://example.com/a b"));
    EXPECT_EQ(p.openedLinks(), (std::vector<std::string>{"https://example.com/grubbly",
                                                         "itms-apps://itunes.apple.com/app/id123"}));
    EXPECT_EQ(handed, std::vector<std::string>{"https://example.com/grubbly"});
}
