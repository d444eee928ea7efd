/*
 * Finds keys.json, parses it and turns it into the Keys record that holds the outside services'
 * settings. loadKeys walks the paths from keysSearchPaths and passes the parsed object, or an
 * empty one, to makeKeys. makeKeys copies what has the expected type, leaves the rest empty or at
 * a default, and settles the platform name. The accessors on Keys then use that name to choose
 * from the per-platform maps, so they depend on platform being set first.
 */
#include "game/config/keys.hpp"

#include "engine/assets/AssetResolver.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/DesktopPlatform.hpp"
#include "engine/platform/Files.hpp"
#include "services/ServiceUrls.hpp"

namespace grubbly {

namespace {

using nlohmann::json;

// A value of another type, such as the number 12, reads as empty, because get<std::string>() would
// throw on it. On a j that is not an object, find returns end(), which also gives an empty string.
std::string str(const json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Returns a reference, so the fallback has to be static to outlive the call. Otherwise the result
// points into j and is valid only as long as j is.
const json& obj(const json& j, const char* key) {
    static const json empty = json::object();
    if (!j.is_object()) return empty;
    auto it = j.find(key);
    return it != j.end() && it->is_object() ? *it : empty;
}

// A service's own desktop entry beside its per-platform ones.
constexpr const char* kHouseUrl = "HOUSE_URL";

// HOUSE_URL sits among the platform names in the file but is an address, so it is kept out of the
// map.
std::map<std::string, std::string> perPlatformText(const json& j) {
    std::map<std::string, std::string> out;
    if (!j.is_object()) return out;
    for (auto& [k, v] : j.items())
        if (v.is_string() && k != kHouseUrl) out[k] = v.get<std::string>();
    return out;
}

// T{} makes an unknown platform yield an empty string or a struct of empty strings, and the lookup
// never adds an entry to the map.
template <class T> T pick(const std::map<std::string, T>& m, const std::string& platform) {
    auto it = m.find(platform);
    return it == m.end() ? T{} : it->second;
}

} // namespace

std::string Keys::flurry() const {
    return pick(FLURRY, platform);
}
AdmobIds Keys::admob() const {
    return pick(ADMOB, platform);
}
ChartboostIds Keys::chartboost() const {
    return pick(CHARTBOOST, platform);
}
std::string Keys::uniqueAppId() const {
    return pick(UNIQUEAPPID, platform);
}
std::string Keys::pushwoosh() const {
    return pick(PUSHWOOSH, platform);
}
std::string Keys::revmob() const {
    return pick(REVMOB, platform);
}

// The build switches win over the reported name, and kindle wins if both are set.
std::string platformName(std::string_view reported, bool kindle, bool samsung) {
    if (kindle) return "Kindle";
    if (samsung) return "Samsung";
    if (reported == "Mac OS X" || reported == "Win") return "iPhone OS";
    return std::string(reported);
}

long long initialMoneyFor(bool kindle) {
    return kindle ? 500000 : 4000;
}

Keys makeKeys(std::string_view reportedPlatform, const json& config, bool kindle, bool samsung) {
    Keys k;
    const json& root = config;
    k.FLURRY = perPlatformText(obj(root, "FLURRY"));
    const json& fb = obj(root, "FACEBOOK");
    // Only the two service addresses get a fallback; identifiers stay empty when missing, which
    // marks the service as unconfigured.
    auto orDefault = [](std::string v, const char* fallback) {
        return v.empty() ? std::string(fallback) : v;
    };
    k.FACEBOOK = {str(fb, "APPID"), str(fb, "LIKE"), str(fb, "PAGE"), str(fb, "CLIENT_TOKEN"),
                  orDefault(str(fb, "GRAPH_URL"), svc::kDefaultGraphUrl)};
    const json& tw = obj(root, "TWITTER");
    k.TWITTER = {str(tw, "CONSUMER_KEY"), str(tw, "CONSUMER_SECRET"), str(tw, "FOLLOW_NORMAL"),
                 str(tw, "FOLLOW"), orDefault(str(tw, "API_URL"), svc::kDefaultMicroblogUrl)};
    // Looping over items() here relies on obj returning a reference; a temporary object would be
    // gone before the loop body ran. The is_object test also passes over the HOUSE_URL string
    // beside the platforms.
    for (auto& [p, v] : obj(root, "ADMOB").items())
        if (v.is_object())
            k.ADMOB[p] = {str(v, "PUBLISHERID"), str(v, "PUBLISHERID_BANNER"),
                          str(v, "PUBLISHERID_BANNER_JAPAN"), str(v, "PUBLISHERID_INTERSTITIAL_JAPAN")};
    for (auto& [p, v] : obj(root, "CHARTBOOST").items())
        if (v.is_object()) k.CHARTBOOST[p] = {str(v, "APPID"), str(v, "APPSIGNATURE")};
    k.UNIQUEAPPID = perPlatformText(obj(root, "UNIQUEAPPID"));
    k.PUSHWOOSH = perPlatformText(obj(root, "PUSHWOOSH"));
    k.REVMOB = perPlatformText(obj(root, "REVMOB"));
    // The house addresses that the per-platform maps leave out are read here from the same
    // sections.
    k.CHARTBOOST_HOUSE_URL = str(obj(root, "CHARTBOOST"), kHouseUrl);
    k.REVMOB_HOUSE_URL = str(obj(root, "REVMOB"), kHouseUrl);
    k.ADMOB_HOUSE_URL = str(obj(root, "ADMOB"), kHouseUrl);
    if (root.is_object()) {
        k.APPLK = str(root, "APPLK");
        k.PACKAGEID = str(root, "PACKAGEID");
        k.PUSH_URL = str(root, "PUSH_URL");
        k.ANALYTICS_URL = str(root, "ANALYTICS_URL");
        k.STORE = str(root, "STORE");
    }
    // With both switches off, a reported "Win" becomes "iPhone OS", so flurry() then reads the
    // "iPhone OS" entry of FLURRY.
    k.platform = platformName(reportedPlatform, kindle, samsung);
    k.initialMoney = initialMoneyFor(kindle);
    return k;
}

// Only lists candidates, in order of preference, without checking that they exist. An empty folder
// is left out, since its path would otherwise be a bare keys.json resolved against the working
// directory.
std::vector<std::filesystem::path> keysSearchPaths(const std::filesystem::path& dataDir) {
    std::vector<std::filesystem::path> paths;
    const std::string config = eng::DesktopPlatform::defaultConfigDir();
    if (!config.empty()) paths.push_back(std::filesystem::path(config) / "keys.json");
    if (!dataDir.empty()) paths.push_back(dataDir / "keys.json");
    // The file shipped with the game, beside its media.
    for (const auto& folder : eng::dataFolders())
        paths.push_back(std::filesystem::path(folder) / "config" / "keys.json");
    return paths;
}

Keys loadKeys(std::string_view reportedPlatform, const std::filesystem::path& dataDir) {
    for (const auto& p : keysSearchPaths(dataDir)) {
        // A player's own keys.json may be a link (to a dotfiles folder, say); it must still be a
        // plain file of a sensible size, never a fifo that holds the start.
        const eng::FileRead file =
            eng::readRegularFile(p.string(), {.maxBytes = 1 << 20, .followLinks = true});
        // Only a missing or non-regular file lets the search go on to the next path.
        if (file.status == eng::FileRead::Status::Missing) continue;
        if (file.status == eng::FileRead::Status::NotRegular) {
            eng::logWarn("keys: " + p.string() + " " + file.error + "; skipped");
            continue;
        }
        // A file that is present but fails to read, for example one over the limit of 1 << 20
        // (1,048,576) bytes, ends the search. The warning then names the file at fault instead of
        // another one quietly taking its place.
        if (!file.ok()) {
            eng::logWarn("keys: " + p.string() + " " + file.error + "; services stay unconfigured");
            return makeKeys(reportedPlatform, json::object());
        }
        // Passing false turns off exceptions: malformed text gives a discarded value, for which
        // is_object() is false. The one test below therefore catches both syntax errors and a
        // wrong root such as an array.
        json j = json::parse(file.bytes, nullptr, false);
        if (!j.is_object()) {
            // Only the path: the file holds credentials.
            eng::logWarn("keys: " + p.string() + " is not a JSON object; services stay unconfigured");
            return makeKeys(reportedPlatform, json::object());
        }
        eng::logInfo("keys: configuration read from " + p.string());
        return makeKeys(reportedPlatform, j);
    }
    eng::logInfo("keys: no keys.json found; services stay unconfigured");
    // Even an empty configuration gives a usable record, with the platform name, the starting
    // money and the default service addresses filled in.
    return makeKeys(reportedPlatform, json::object());
}

} // namespace grubbly
