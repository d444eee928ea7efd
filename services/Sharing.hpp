#pragma once
// Posting to the social network and the microblog for the once-a-day reward. The real posting
// comes later; until then every post answers with an error, so nothing is rewarded.
#include <functional>
#include <string>

namespace svc {

struct FbPost {
    std::string message, name, link, caption, description;
};

struct ShareResult {
    bool isError = true;
    std::string platform; // "facebook" or "twitter"
};

using ShareListener = std::function<void(const ShareResult&)>;

class Sharing {
  public:
    virtual ~Sharing() = default;
    virtual void postToFb(const FbPost& post, ShareListener listener) = 0;
    virtual void postToTwitter(const std::string& message, ShareListener listener) = 0;
};

class NullSharing : public Sharing {
  public:
    void postToFb(const FbPost&, ShareListener listener) override {
        if (listener) listener({true, "facebook"});
    }
    void postToTwitter(const std::string&, ShareListener listener) override {
        if (listener) listener({true, "twitter"});
    }
};

} // namespace svc
