#include "engine/backends/web/WebPlatform.hpp"

#include "engine/backends/sdl/SdlPlatform.hpp"
#include "engine/backends/web/WebPage.hpp"
#include "engine/backends/web/WebStorage.hpp"

namespace eng::web {
namespace {

class WebPlatform : public Platform {
  public:
    explicit WebPlatform(std::unique_ptr<Platform> inner) : inner_(std::move(inner)) {}
    const DeviceInfo& device() const override { return inner_->device(); }
    std::string documentsDir() const override { return inner_->documentsDir(); }
    std::string cachesDir() const override { return inner_->cachesDir(); }
    bool openURL(const std::string& url) override { return inner_->openURL(url); }
    void documentsChanged() override { writeSaveThrough(); }
    void keepScreenOn(bool on) override { web::keepScreenOn(on); }

  private:
    std::unique_ptr<Platform> inner_;
};

} // namespace

std::unique_ptr<Platform> makeWebPlatform(LaunchOptions o, int pw, int ph) {
    o.dataDir = kDataRoot;
    // A browser on a phone is closest to the Android build: a back key, locale names like
    // "ja_JP", no game centre. The model only picks the logical screen.
    if (o.platform.empty()) o.platform = "Android";
    if (o.model.empty()) o.model = "Browser";
    return std::make_unique<WebPlatform>(makeSdlPlatform(o, pw, ph));
}

} // namespace eng::web
