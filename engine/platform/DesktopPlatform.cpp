#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.hpp"
#include "engine/platform/Platform.hpp"

namespace eng {
namespace {

class DesktopPlatform : public Platform {
public:
    DesktopPlatform(const LaunchOptions& o, int pw, int ph) {
        info_.model = o.model.empty() ? "Desktop" : o.model;
        info_.platformName = o.platform.empty() ? "Linux" : o.platform;
        info_.pixelWidth = o.screenWidth.value_or(pw);
        info_.pixelHeight = o.screenHeight.value_or(ph);
        info_.locale = o.locale.empty() ? "en_US" : o.locale;
        info_.uiLanguage = info_.locale.substr(0, info_.locale.find('_'));
        info_.deviceId = "desktop";
        std::filesystem::path base = o.dataDir;
        if (base.empty()) {
            const char* home = std::getenv("HOME");
            base = std::filesystem::path(home ? home : ".") / ".local/share/grubbly";
        }
        docs_ = (base / "Documents").string();
        caches_ = (base / "Caches").string();
    }
    const DeviceInfo& device() const override { return info_; }
    std::string documentsDir() const override { return ensure(docs_); }
    std::string cachesDir() const override { return ensure(caches_); }
    bool openURL(const std::string& url) override {
        logInfo("open link requested");
        return false;
    }

private:
    static std::string ensure(const std::string& d) {
        std::error_code ec;
        std::filesystem::create_directories(d, ec);
        return d;
    }
    DeviceInfo info_;
    std::string docs_, caches_;
};

} // namespace

std::unique_ptr<Platform> makeDesktopPlatform(const LaunchOptions& o, int pw, int ph) {
    return std::make_unique<DesktopPlatform>(o, pw, ph);
}

} // namespace eng
