#pragma once
// Starts the SDL libraries the renderer needs (video, image, ttf) and stops them again.
namespace eng {

class SdlSession {
  public:
    explicit SdlSession(bool headless);
    ~SdlSession();
    SdlSession(const SdlSession&) = delete;
    SdlSession& operator=(const SdlSession&) = delete;
    bool ok() const { return ok_; }

  private:
    bool ok_ = false;
    bool ttf_ = false;
};

} // namespace eng
