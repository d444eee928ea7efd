#pragma once
// The desktop's Platform: what the command line says, else what the real system says. Links are
// recorded (headless runs and tests read them) and handed to an opener when one is installed
// (the SDL backend installs SDL_OpenURL).
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/Platform.hpp"

namespace eng {

class DesktopPlatform : public Platform {
  public:
    // systemLocale: the system's preferred locale ("en_US"), empty to read LC_ALL/LC_MESSAGES/LANG.
    DesktopPlatform(const LaunchOptions& options, int windowPixelWidth, int windowPixelHeight,
                    std::string systemLocale = {});

    const DeviceInfo& device() const override { return info_; }
    std::string documentsDir() const override;
    std::string cachesDir() const override;
    // Only web, mail and store links are opened; anything else is refused and logged.
    bool openURL(const std::string& url) override;

    void setLinkOpener(std::function<bool(const std::string&)> opener) { opener_ = std::move(opener); }
    // How to ask the window about full screen (the SDL backend installs them).
    void setFullScreenControl(std::function<bool()> get, std::function<void(bool)> set) {
        getFullScreen_ = std::move(get);
        setFullScreen_ = std::move(set);
    }
    bool isFullScreen() const override { return getFullScreen_ && getFullScreen_(); }
    void setFullScreen(bool on) override {
        if (setFullScreen_) setFullScreen_(on);
    }
    const std::vector<std::string>& openedLinks() const { return opened_; }

    // "en_US.UTF-8" -> "en_US"; "C", "POSIX" and empty -> "en_US".
    static std::string normaliseLocale(const std::string& raw);
    // "ja_JP" -> "ja", "zh_TW" -> "zh-Hant", "zh_CN" -> "zh-Hans".
    static std::string uiLanguageFor(const std::string& locale);
    // The per-user data directory when --data-dir is not given ($XDG_DATA_HOME/grubbly, else
    // ~/.local/share/grubbly).
    static std::string defaultDataDir();
    // The per-user configuration folder ($XDG_CONFIG_HOME/grubbly, else ~/.config/grubbly).
    static std::string defaultConfigDir();
    // The per-user caches folder ($XDG_CACHE_HOME/grubbly, else ~/.cache/grubbly), used when
    // --data-dir is not given.
    static std::string defaultCacheDir();

  private:
    std::string ensure(const std::string& dir) const;
    std::string loadDeviceId(const std::string& base);
    DeviceInfo info_;
    std::string docs_, caches_;
    std::function<bool(const std::string&)> opener_;
    std::function<bool()> getFullScreen_;
    std::function<void(bool)> setFullScreen_;
    std::vector<std::string> opened_;
};

} // namespace eng
