#pragma once
// Device information, folders and links: what the game asks of the device it runs on.
#include <functional>
#include <memory>
#include <string>

#include "engine/platform/LaunchOptions.hpp"

namespace eng {

struct DeviceInfo {
    std::string model;                   // "iPhone5,2", "Nexus 7", a desktop name
    std::string platformName;            // "Android", "iPhone OS", "Mac OS X", "Win", "Linux"
    int pixelWidth = 0, pixelHeight = 0; // the screen in device pixels (landscape)
    std::string locale;                  // locale identifier, e.g. en_US, ja_JP
    std::string uiLanguage;              // interface language, e.g. "en", "ja", "zh-Hans"
    std::string deviceId;                // a stable identifier of this installation
};

class Platform {
  public:
    virtual ~Platform() = default;
    virtual const DeviceInfo& device() const = 0;
    virtual std::string documentsDir() const = 0; // created when missing
    virtual std::string cachesDir() const = 0;    // created when missing
    virtual bool openURL(const std::string& url) = 0;
    // A change to the documents folder has been committed (the save calls this). Desktop files
    // are on disk already; a platform whose folders live in memory writes them through.
    virtual void documentsChanged() {}

    // Keeps the screen from dimming and locking while on (the game asks while a day runs). A
    // desktop window keeps its screen on anyway; a phone's browser needs to be asked.
    virtual void keepScreenOn(bool) {}

    // The window's full screen, where there is a window (elsewhere always off).
    virtual bool isFullScreen() const { return false; }
    virtual void setFullScreen(bool) {}
    // Told when the player switches full screen (F11, Alt+Enter), so the choice can be kept.
    void onFullScreenChange(std::function<void(bool on)> listener) {
        fullScreenListener_ = std::move(listener);
    }
    void fullScreenChanged(bool on) {
        if (fullScreenListener_) fullScreenListener_(on);
    }

  private:
    std::function<void(bool)> fullScreenListener_;
};

// The desktop implementation, from the command line and the real system.
std::unique_ptr<Platform> makeDesktopPlatform(const LaunchOptions& options, int windowPixelWidth,
                                              int windowPixelHeight);

} // namespace eng
