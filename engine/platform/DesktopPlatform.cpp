/*
 * Works out what the game is told about the desktop it runs on: model, screen, locale, folders, a
 * lasting device id, and which links may be opened. Launch options win over the real system, and
 * environment variables come after both. The constructor settles this once, in order: the locale
 * before the UI language derived from it, and the folders before the device id stored beside them.
 * Later folder queries return the stored paths and create the folders again if needed. openURL
 * filters by scheme and characters, records what passes and then hands web and mail links to the
 * installed opener.
 */
#include "engine/platform/DesktopPlatform.hpp"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "engine/core/Log.hpp"
#include "engine/platform/Files.hpp"

namespace eng {
namespace fs = std::filesystem;

namespace {

// A variable set to nothing counts as unset, so callers fall through to their next choice instead
// of building a path or locale from an empty string.
const char* envOrNull(const char* name) {
    const char* v = std::getenv(name);
    return v && *v ? v : nullptr;
}

// An XDG base folder: only an absolute path counts; a relative one is ignored, as the XDG rule
// says (it would put the save wherever the game happened to be started).
const char* xdgOrNull(const char* name) {
    const char* v = envOrNull(name);
    return v && v[0] == '/' ? v : nullptr;
}

std::string desktopPlatformName() {
#if defined(_WIN32)
    return "Win";
#elif defined(__APPLE__)
    return "Mac OS X";
#else
    return "Linux";
#endif
}

} // namespace

// The encoding and modifier are cut first, then dashes are unified: "pt-BR.UTF-8" becomes "pt-BR",
// then "pt_BR". Without a '.' or '@' the whole string is kept.
std::string DesktopPlatform::normaliseLocale(const std::string& raw) {
    std::string s = raw.substr(0, raw.find_first_of(".@"));
    std::replace(s.begin(), s.end(), '-', '_');
    if (s.empty() || s == "C" || s == "POSIX") return "en_US";
    return s;
}

// Normalises again, so a raw locale may be passed in as well as a stored one.
std::string DesktopPlatform::uiLanguageFor(const std::string& locale) {
    const std::string l = normaliseLocale(locale);
    std::string lang = l.substr(0, l.find('_'));
    std::transform(lang.begin(), lang.end(), lang.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lang != "zh") return lang;
    // Here the text is "zh" alone or starts with "zh_", so the rest begins at index 3.
    // "zh_Hant_HK" leaves "Hant_HK", which is traditional by its prefix; plain "zh" leaves nothing
    // and ends as "zh-Hans".
    const std::string rest = l.size() > 2 ? l.substr(3) : "";
    const bool traditional = rest.rfind("Hant", 0) == 0 || rest == "TW" || rest == "HK" || rest == "MO";
    return traditional ? "zh-Hant" : "zh-Hans";
}

std::string DesktopPlatform::defaultDataDir() {
#if defined(_WIN32)
    if (const char* app = envOrNull("APPDATA")) return (fs::path(app) / "Grubbly").string();
#elif defined(__APPLE__)
    if (const char* home = envOrNull("HOME"))
        return (fs::path(home) / "Library/Application Support/Grubbly").string();
#else
    if (const char* xdg = xdgOrNull("XDG_DATA_HOME")) return (fs::path(xdg) / "grubbly").string();
    if (const char* home = envOrNull("HOME"))
        return (fs::path(home) / ".local" / "share" / "grubbly").string();
#endif
    // With no usable variable the data goes below the working directory, so the result is never
    // empty.
    return (fs::current_path() / "grubbly-data").string();
}

namespace {
// $VAR/grubbly, else ~/<fallback>/grubbly (the XDG base directories), for Linux and the like.
std::string xdgFolder(const char* var, const char* fallback) {
    if (const char* xdg = xdgOrNull(var)) return (fs::path(xdg) / "grubbly").string();
    if (const char* home = envOrNull("HOME")) return (fs::path(home) / fallback / "grubbly").string();
    // Empty means that no place was found: defaultCacheDir then falls back to the data folder,
    // while defaultConfigDir passes the empty string on to its caller.
    return {};
}
} // namespace

std::string DesktopPlatform::defaultConfigDir() {
#if defined(_WIN32) || defined(__APPLE__)
    return defaultDataDir();
#else
    return xdgFolder("XDG_CONFIG_HOME", ".config");
#endif
}

std::string DesktopPlatform::defaultCacheDir() {
#if defined(_WIN32) || defined(__APPLE__)
    return (fs::path(defaultDataDir()) / "Caches").string();
#else
    const std::string dir = xdgFolder("XDG_CACHE_HOME", ".cache");
    return dir.empty() ? (fs::path(defaultDataDir()) / "Caches").string() : dir;
#endif
}

DesktopPlatform::DesktopPlatform(const LaunchOptions& o, int pw, int ph, std::string systemLocale) {
    info_.model = o.model.empty() ? "Desktop" : o.model;
    info_.platformName = o.platform.empty() ? desktopPlatformName() : o.platform;
    info_.pixelWidth = o.screenWidth.value_or(pw);
    info_.pixelHeight = o.screenHeight.value_or(ph);
    std::string raw = o.locale;
    if (raw.empty()) raw = systemLocale;
    // The first variable that is set wins, so LC_ALL overrides LANG. If none is set, raw stays
    // empty and normaliseLocale turns it into "en_US".
    if (raw.empty())
        for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
            if (const char* v = envOrNull(var)) {
                raw = v;
                break;
            }
    info_.locale = normaliseLocale(raw);
    info_.uiLanguage = uiLanguageFor(info_.locale);
    const fs::path base = o.dataDir.empty() ? fs::path(defaultDataDir()) : fs::path(o.dataDir);
    docs_ = (base / "Documents").string();
    // Caches follow --data-dir (a test's folder holds everything); otherwise the system's place.
    caches_ = o.dataDir.empty() ? defaultCacheDir() : (base / "Caches").string();
    // Creating Documents also creates the base folder above it. loadDeviceId needs that, because
    // writing the id does not create folders.
    ensure(docs_);
    ensure(caches_);
    info_.deviceId = loadDeviceId(base.string());
}

// Hands the path back even when creation failed, so callers learn of a failure only through the
// log. A folder that already exists is no error.
std::string DesktopPlatform::ensure(const std::string& dir) const {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) logError("cannot create folder " + dir + ": " + ec.message());
    return dir;
}

std::string DesktopPlatform::documentsDir() const {
    return ensure(docs_);
}
std::string DesktopPlatform::cachesDir() const {
    return ensure(caches_);
}

// Returns the stored id if it is well formed, otherwise makes and stores a new one. A missing
// file, or a readable one with the wrong content, leads to a new id without a warning.
std::string DesktopPlatform::loadDeviceId(const std::string& base) {
    const fs::path file = fs::path(base) / "device-id";
    // 32 hex digits and a line end; anything larger (or not a file) is not ours.
    const FileRead stored = readRegularFile(file.string(), {.maxBytes = 64});
    if (stored.ok()) {
        std::string id = stored.bytes.substr(0, stored.bytes.find_first_of("\r\n"));
        if (id.size() == 32 &&
            std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isxdigit(c); }))
            return id;
    } else if (stored.status != FileRead::Status::Missing) {
        logWarn("device id: " + file.string() + " " + stored.error + "; a new id is made");
    }
    std::random_device rd;
    std::mt19937_64 gen((static_cast<std::uint64_t>(rd()) << 32) ^ rd());
    static const char* hex = "0123456789abcdef";
    std::string id;
    // The low four bits of each draw pick one digit, and 32 digits is exactly the length the check
    // above accepts at the next start.
    for (int i = 0; i < 32; ++i)
        id += hex[gen() & 15];
    std::string why;
    if (!writeFileAtomically(file.string(), id + "\n", why))
        logWarn("cannot store the device id (" + why + "); it changes with every start");
    return id;
}

bool DesktopPlatform::openURL(const std::string& url) {
    const auto colon = url.find(':');
    // An address without a colon gets an empty scheme, which is not in the list below, so it is
    // refused.
    std::string scheme = colon == std::string::npos ? "" : url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    const bool known = scheme == "http" || scheme == "https" || scheme == "mailto" || scheme == "market" ||
                       scheme == "itms-apps";
    // Spaces, control characters and DEL are turned down anywhere in the address; bytes above 127
    // pass.
    const bool clean =
        std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= ' ' || c == 127; });
    if (!known || !clean) {
        logWarn("refused to open a link with scheme '" + scheme + "'");
        return false;
    }
    // Recorded before the opener runs, so the list also holds links the opener then failed to
    // open.
    opened_.push_back(url);
    // Store links have no desktop handler; recording them is all a desktop can do.
    if (!opener_ || scheme == "market" || scheme == "itms-apps") return true;
    return opener_(url);
}

std::unique_ptr<Platform> makeDesktopPlatform(const LaunchOptions& o, int pw, int ph) {
    return std::make_unique<DesktopPlatform>(o, pw, ph);
}

} // namespace eng
