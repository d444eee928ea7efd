/*
 * Checks the values the game is configured with: service keys read from keys.json, device marks
 * worked out from a model name and screen size, and prices grouped for display. The key tests
 * write a file into a temporary folder, load it with loadKeys for a reported platform name, and
 * read the result through fields and per-platform accessors. A missing, broken or unreadable file
 * must still give a usable result with defaults, so failures show up in the log and in empty
 * values. One test changes XDG_CONFIG_HOME, which the whole process shares, and has to put it
 * back.
 */
#include <fstream>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "game/config/constants.hpp"
#include "game/config/format.hpp"
#include "game/config/keys.hpp"
#include "game/config/settings.hpp"
#include "support/TestSupport.hpp"

using namespace grubbly;
using testsupport::LogCapture;
using testsupport::TempDir;

// The switches outrank the reported name, and kindle outranks samsung when both are set. With
// neither set, "Android" stays as it is and the other names tried, even "Win", become "iPhone OS".
TEST(Keys, PlatformNameRule) {
    struct Case {
        const char* reported;
        bool kindle, samsung;
        const char* expected;
    };
    const Case cases[] = {
        {"Android", false, false, "Android"},    {"iPhone OS", false, false, "iPhone OS"},
        {"Mac OS X", false, false, "iPhone OS"}, {"Win", false, false, "iPhone OS"},
        {"Android", true, true, "Kindle"},       {"Mac OS X", false, true, "Samsung"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platformName(c.reported, c.kindle, c.samsung), c.expected) << c.reported;
    EXPECT_EQ(platformName("Android"), "Android"); // shipped switches
    EXPECT_EQ(initialMoneyFor(false), 4000);
    EXPECT_EQ(initialMoneyFor(true), 500000);
    EXPECT_EQ(initialMoneyFor(), 4000);
}

TEST(Keys, PerPlatformEntriesFromTheFileAndNothingLogged) {
    TempDir dir;
    std::ofstream(dir.path / "keys.json") << R"({
        "FLURRY": {"Android": "FLURRYANDROIDKEY0001", "iPhone OS": "FLURRYIOSKEY00000002"},
        "FACEBOOK": {"APPID": "123456789012345", "CLIENT_TOKEN": "client-secret-value",
                     "GRAPH_URL": "http://127.0.0.1:8080/v1"},
        "TWITTER": {"CONSUMER_KEY": "ck-secret-value", "CONSUMER_SECRET": "cs-very-secret-value"},
        "ADMOB": {"iPhone OS": {"PUBLISHERID": "abc", "PUBLISHERID_BANNER": "banner-ios"},
                  "HOUSE_URL": "http://127.0.0.1:1/banner.json"},
        "CHARTBOOST": {"HOUSE_URL": "http://127.0.0.1:1/one.json"},
        "UNIQUEAPPID": {"Android": "com.example.burgers", "iPhone OS": "123456789"},
        "REVMOB": {"iPhone OS": "0123456789abcdef01234567", "HOUSE_URL": "http://127.0.0.1:1/two.json"},
        "APPLK": "https://example.test/app", "PACKAGEID": "com.example.burgers", "STORE": "sandbox",
        "PUSH_URL": "https://push.example.test", "ANALYTICS_URL": "https://collect.example.test/e"})";
    // Capturing starts before the load, so that the check at the end sees what loadKeys itself
    // logs.
    LogCapture log;
    Keys k = loadKeys("Mac OS X", dir.path);
    // "Mac OS X" is turned into "iPhone OS" first, and that name then selects the entries in the
    // file.
    EXPECT_EQ(k.platform, "iPhone OS");
    EXPECT_EQ(k.flurry(), "FLURRYIOSKEY00000002");
    EXPECT_EQ(k.admob().PUBLISHERID_BANNER, "banner-ios");
    // CHARTBOOST holds only a HOUSE_URL here and nothing for this platform. The accessor then
    // answers with empty fields, so callers can ask without checking first.
    EXPECT_EQ(k.chartboost().APPID, ""); // not configured: empty
    EXPECT_EQ(k.uniqueAppId(), "123456789");
    EXPECT_EQ(k.revmob(), "0123456789abcdef01234567");
    // The desktop entries sit beside the per-platform ones without becoming a platform.
    EXPECT_EQ(k.STORE, "sandbox");
    EXPECT_EQ(k.CHARTBOOST_HOUSE_URL, "http://127.0.0.1:1/one.json");
    EXPECT_EQ(k.REVMOB_HOUSE_URL, "http://127.0.0.1:1/two.json");
    EXPECT_EQ(k.ADMOB_HOUSE_URL, "http://127.0.0.1:1/banner.json");
    EXPECT_EQ(k.REVMOB.count("HOUSE_URL"), 0u);
    EXPECT_EQ(k.ADMOB.count("HOUSE_URL"), 0u);
    EXPECT_EQ(k.CHARTBOOST.count("HOUSE_URL"), 0u);
    EXPECT_EQ(k.UNIQUEAPPID.at("Android"), "com.example.burgers");
    EXPECT_EQ(k.FACEBOOK.APPID, "123456789012345");
    EXPECT_EQ(k.FACEBOOK.CLIENT_TOKEN, "client-secret-value");
    EXPECT_EQ(k.FACEBOOK.GRAPH_URL, "http://127.0.0.1:8080/v1");
    EXPECT_EQ(k.TWITTER.CONSUMER_SECRET, "cs-very-secret-value");
    EXPECT_EQ(k.PUSH_URL, "https://push.example.test");
    EXPECT_EQ(k.ANALYTICS_URL, "https://collect.example.test/e");
    // Defaults apply field by field: the TWITTER block is present, but its missing API_URL still
    // gets the default address.
    EXPECT_EQ(k.TWITTER.API_URL, "https://api.x.com"); // not configured: the real service
    EXPECT_EQ(k.VERSION, "v1.1.1");
    EXPECT_EQ(k.baseprice, 20000);
    EXPECT_EQ(k.initialMoney, 4000);
    // "secret-value" is part of all three secrets in the file, so one search covers them. "FLURRY"
    // catches both the entry's name and its values.
    for (const auto& line : log.lines) {
        EXPECT_EQ(line.find("secret-value"), std::string::npos) << line;
        EXPECT_EQ(line.find("127.0.0.1"), std::string::npos) << line;
        EXPECT_EQ(line.find("FLURRY"), std::string::npos) << line;
    }
    EXPECT_EQ(loadKeys("Android", dir.path).flurry(), "FLURRYANDROIDKEY0001");
}

TEST(Keys, ThePlayersConfigurationFolderComesBeforeTheDataFolder) {
    TempDir config, data;
    // setenv may invalidate the pointer that getenv returned, so the text is copied first. The
    // pointer is used later only to tell whether the variable was set at all.
    const char* old = std::getenv("XDG_CONFIG_HOME");
    const std::string was = old ? old : "";
    ::setenv("XDG_CONFIG_HOME", config.path.c_str(), 1);
    std::ofstream(data.path / "keys.json") << R"({"FLURRY": {"Android": "FROMTHEDATAFOLDER001"}})";
    // The configuration folder is still empty at this point, so the search falls through to the
    // data folder. This has to be checked before the second file is written.
    EXPECT_EQ(loadKeys("Android", data.path).flurry(), "FROMTHEDATAFOLDER001");
    std::filesystem::create_directories(config.path / "grubbly");
    std::ofstream(config.path / "grubbly" / "keys.json")
        << R"({"FLURRY": {"Android": "FROMTHECONFIGFOLDER1"}})";
    EXPECT_EQ(loadKeys("Android", data.path).flurry(), "FROMTHECONFIGFOLDER1");
    const auto paths = keysSearchPaths(data.path);
    // The first two places are fixed, and further ones may follow them.
    ASSERT_GE(paths.size(), 2u);
    EXPECT_EQ(paths[0], config.path / "grubbly" / "keys.json");
    EXPECT_EQ(paths[1], data.path / "keys.json");
    // An unset variable is removed again instead of being set to an empty string, so later tests
    // in this process find the environment as it was.
    old ? (void)::setenv("XDG_CONFIG_HOME", was.c_str(), 1) : (void)::unsetenv("XDG_CONFIG_HOME");
}

TEST(Keys, BrokenOrShippedFilesLeaveServicesUnconfigured) {
    TempDir dir;
    std::ofstream(dir.path / "keys.json") << "{ not json";
    Keys broken = loadKeys("Android", dir.path);
    EXPECT_EQ(broken.FACEBOOK.APPID, "");
    // A file that does not parse counts as an empty one: identifiers stay empty, addresses keep
    // their defaults, and the platform still comes from the reported name.
    EXPECT_EQ(broken.FACEBOOK.GRAPH_URL, "https://graph.facebook.com/v19.0");
    EXPECT_EQ(broken.platform, "Android");
    // The shipped file parses and carries no value at all.
    std::ifstream shipped(std::string(GRUBBLY_SOURCE_DIR) + "/config/keys.json");
    // With the last argument false, a parse error gives a discarded value instead of an exception,
    // and the is_object check below then fails the test.
    auto j = nlohmann::json::parse(shipped, nullptr, false);
    ASSERT_TRUE(j.is_object());
    // A std::function, because the lambda calls itself by name to walk down nested objects. A leaf
    // that is a number, null or an array fails as well, since only an empty string is accepted.
    std::function<void(const nlohmann::json&)> allEmpty = [&](const nlohmann::json& v) {
        if (v.is_object())
            for (auto& [key, child] : v.items())
                allEmpty(child);
        else
            EXPECT_EQ(v, "");
    };
    allEmpty(j);
}

TEST(Keys, AFileThatCannotBeReadSaysWhyAndAFifoIsNotWaitedFor) {
    TempDir dir;
    // 2 << 20 is 2,097,152 spaces, followed by a valid empty object. The content would parse, so
    // only its size can be the reason for refusing it.
    std::ofstream(dir.path / "keys.json") << std::string(2 << 20, ' ') << "{}";
    {
        LogCapture log;
        EXPECT_EQ(loadKeys("Android", dir.path).FACEBOOK.APPID, "");
        EXPECT_TRUE(log.contains("is larger than"));
        EXPECT_FALSE(log.contains("is not a JSON object"));
    }
    // mkfifo fails if the name is already taken, so the large file has to go first.
    std::filesystem::remove(dir.path / "keys.json");
    // Opening a fifo for reading normally blocks until somebody opens it for writing. Nobody does
    // here, so a loader that simply opened the file would hang this test.
    ASSERT_EQ(::mkfifo((dir.path / "keys.json").c_str(), 0600), 0);
    LogCapture log;
    EXPECT_EQ(loadKeys("Android", dir.path).FACEBOOK.APPID, ""); // returns: the fifo is skipped
    EXPECT_TRUE(log.contains("is a fifo"));
}

// tall means that the longer side is more than 1.5 times the shorter, whichever comes first:
// 1136/640 is 1.775 and 1280/800 is 1.6, but 1024/768 is only 1.33. A size of 0 by 0 must give
// false. An iPod counts as an iphone, and models of neither Apple family are marked android.
TEST(Settings, DeviceMarks) {
    struct Case {
        const char* model;
        int w, h;
        bool tall, ipad, iphone, iphone5, iphone4, android;
    };
    const Case cases[] = {
        {"iPhone", 960, 640, false, false, true, false, true, false}, // exactly 1.5 is not tall
        {"iPhone5,2", 1136, 640, true, false, true, true, false, false},
        {"iPod touch", 640, 1136, true, false, true, true, false, false}, // portrait numbers too
        {"iPad2,1", 1024, 768, false, true, false, false, false, false},
        {"Nexus 7", 1280, 800, true, false, false, false, false, true},
        {"Desktop", 0, 0, false, false, false, false, false, true},
    };
    for (const auto& c : cases) {
        Settings s = makeSettings(c.model, c.w, c.h);
        EXPECT_EQ(s.device.tall, c.tall) << c.model;
        EXPECT_EQ(s.device.ipad, c.ipad) << c.model;
        EXPECT_EQ(s.device.iphone, c.iphone) << c.model;
        EXPECT_EQ(s.device.iphone5, c.iphone5) << c.model;
        EXPECT_EQ(s.device.iphone4, c.iphone4) << c.model;
        EXPECT_EQ(s.device.android, c.android) << c.model;
        EXPECT_FALSE(s.japan_version);
    }
}

// Groups are counted from the right and the sign stays outside them, so -999 gets no comma after
// the minus. The smallest long long has no positive counterpart, so simply negating it before
// formatting would overflow.
TEST(Format, PriceGrouping) {
    const std::pair<long long, const char*> cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {20000, "20,000"},
        {1600000, "1,600,000"},
        {-1500, "-1,500"},
        {-999, "-999"},
        {std::numeric_limits<long long>::min(), "-9,223,372,036,854,775,808"},
    };
    for (const auto& [v, text] : cases)
        EXPECT_EQ(formatPrice(v), text) << v;
}
