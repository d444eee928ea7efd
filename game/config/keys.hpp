#pragma once
// The keys record: outside-service identifiers, links, prices and the platform name.
// Identifiers, credentials and links come from a configuration file (see config/README.md);
// none is compiled in and none is ever logged.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/config/global.hpp"

namespace grubbly {

struct AdmobIds {
    std::string PUBLISHERID;
    std::string PUBLISHERID_BANNER;
    std::string PUBLISHERID_BANNER_JAPAN;
    std::string PUBLISHERID_INTERSTITIAL_JAPAN;
};

struct ChartboostIds {
    std::string APPID;
    std::string APPSIGNATURE;
};

struct FacebookKeys {
    std::string APPID;
    std::string LIKE;
    std::string PAGE;
    std::string CLIENT_TOKEN; // with APPID, the device sign-in's app credential
    std::string GRAPH_URL;    // the graph address; the network's real one when not configured
};

struct TwitterKeys {
    std::string CONSUMER_KEY;
    std::string CONSUMER_SECRET;
    std::string FOLLOW_NORMAL;
    std::string FOLLOW;
    std::string API_URL; // the API address; the service's real one when not configured
};

struct Keys {
    // Per-platform entries, keyed "Android", "iPhone OS", "iPad", "Kindle", "Samsung".
    std::map<std::string, std::string> FLURRY;
    FacebookKeys FACEBOOK;
    TwitterKeys TWITTER;
    std::map<std::string, AdmobIds> ADMOB;
    std::map<std::string, ChartboostIds> CHARTBOOST;
    std::map<std::string, std::string> UNIQUEAPPID;
    std::map<std::string, std::string> PUSHWOOSH;
    std::map<std::string, std::string> REVMOB; // the second full-screen ad service's app id
    std::string APPLK;
    std::string PACKAGEID;     // forms the coin packs' product identifiers
    std::string PUSH_URL;      // the push service's address; the registration path is appended
    std::string ANALYTICS_URL; // the analytics collector's address; empty = no event leaves
    std::string STORE;         // "sandbox": the desktop test store; anything else: no store
    // The desktop house-ad lists, one per ad service (CHARTBOOST.HOUSE_URL and so on).
    std::string CHARTBOOST_HOUSE_URL, REVMOB_HOUSE_URL, ADMOB_HOUSE_URL;
    std::string VERSION = "v1.1.1";
    long long baseprice = 20000;
    std::string platform;
    long long initialMoney = 4000;

    // The entries for `platform`; empty when not configured there.
    std::string flurry() const;
    AdmobIds admob() const;
    ChartboostIds chartboost() const;
    std::string uniqueAppId() const;
    std::string pushwoosh() const;
    std::string revmob() const;
};

// "Kindle" / "Samsung" by the build switches, the desktop simulator ("Mac OS X", "Win") counts
// as "iPhone OS", anything else is the reported name.
std::string platformName(std::string_view reported, bool kindle = isKindle, bool samsung = isSamsung);
long long initialMoneyFor(bool kindle = isKindle);

// Builds the record from a parsed configuration object (missing entries stay empty).
Keys makeKeys(std::string_view reportedPlatform, const nlohmann::json& config, bool kindle = isKindle,
              bool samsung = isSamsung);

// Where keys.json is looked for, first match wins: the player's configuration folder
// ($XDG_CONFIG_HOME/grubbly, else ~/.config/grubbly), <dataDir>/keys.json, then the file shipped
// beside the game's media (config/keys.json in a build tree or share/grubbly).
std::vector<std::filesystem::path> keysSearchPaths(const std::filesystem::path& dataDir);

// Reads the first keys.json found; with none (or a broken one) every service stays unconfigured.
Keys loadKeys(std::string_view reportedPlatform, const std::filesystem::path& dataDir);

} // namespace grubbly
