#pragma once
// What the game asks of the social-network session: random imported friends and their photos.
// The real session (sign-in, import, downloads) implements this; until the player signs in, or on
// a desktop without it, the do-nothing session says "nobody is signed in".
#include <functional>
#include <optional>
#include <string>

namespace svc {

struct FriendInfo {
    std::string id;
    std::string name;
};

struct FriendImageResult {
    bool isError = false;
    std::string filename; // "<id>.png" in the caches folder when not an error
};

class SocialSession {
  public:
    virtual ~SocialSession() = default;
    virtual bool isLogin() const = 0;
    // A random imported friend, or nothing when not signed in or nobody was imported.
    virtual std::optional<FriendInfo> getRandomFriend() = 0;
    // Answers exactly once: at once for a cached photo, else after the download or an error.
    virtual void getFriendImage(const std::string& id,
                                std::function<void(const FriendImageResult&)> done) = 0;
    virtual std::optional<FriendInfo> getFriendData(const std::string& id) = 0;
    // The caches folder the photo files live in.
    virtual std::string cachesDir() const = 0;
    // Sign-in from a menu: the own profile, then the friend list. Each answers once; ok false on
    // any failure (the session shows its own message). Without a network nothing signs in.
    virtual void fetchOwnInfo(std::function<void(bool ok)> done) {
        if (done) done(false);
    }
    virtual void fetchAllFriendsJson(std::function<void(bool ok)> done) {
        if (done) done(false);
    }
    // Signs out in the background.
    virtual void logout() {}
};

// Nobody ever signed in.
class NullSocialSession : public SocialSession {
  public:
    bool isLogin() const override { return false; }
    std::optional<FriendInfo> getRandomFriend() override { return std::nullopt; }
    void getFriendImage(const std::string&, std::function<void(const FriendImageResult&)> done) override {
        if (done) done(FriendImageResult{true, {}});
    }
    std::optional<FriendInfo> getFriendData(const std::string&) override { return std::nullopt; }
    std::string cachesDir() const override { return {}; }
    // There is no social network on this build: a sign-in fails at once, and says so the way a
    // refused sign-in does (the game shows the text key through this hook).
    void fetchOwnInfo(std::function<void(bool ok)> done) override { fail(done); }
    void fetchAllFriendsJson(std::function<void(bool ok)> done) override { fail(done); }
    std::function<void(const std::string& textKey)> onMessage;

  private:
    void fail(const std::function<void(bool)>& done) {
        if (onMessage) onMessage("loginfailed");
        if (done) done(false);
    }
};

} // namespace svc
