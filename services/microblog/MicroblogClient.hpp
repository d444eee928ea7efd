#pragma once
// The microblog on a desktop: OAuth 1.0a's PIN flow and the post, signed with HMAC-SHA1 on the
// engine's HTTP client. The flow: a request token (oauth_callback "oob"), the service's
// authorisation page opened in the browser, the PIN the page shows typed into a small panel, then
// the access token, held in memory only (every process authorises once again). A post is
// "POST 2/tweets" with the JSON body {"text": ...}, signed in the same user context; only a 2xx
// answer naming the new post ({"data": {"id": ...}}) counts as posted.
#include <memory>
#include <optional>
#include <string>

#include "services/ServiceUrls.hpp"
#include "services/microblog/Microblog.hpp"
#include "services/microblog/OAuth1.hpp"
#include "services/microblog/PinPanel.hpp"
#include "services/net/ServiceTransfers.hpp"

namespace eng {
class Engine;
} // namespace eng

namespace svc {

struct MicroblogConfig {
    std::string apiUrl = kDefaultMicroblogUrl; // https, or http to this machine only (local fakes)
    std::string consumerKey, consumerSecret;   // TWITTER.CONSUMER_KEY / CONSUMER_SECRET
    PinPanelTexts texts;
    PanelStyle style;
    double timeoutMs = 15000;
};

class MicroblogClient : public Microblog {
  public:
    MicroblogClient(eng::Engine& engine, MicroblogConfig config);
    ~MicroblogClient() override;
    MicroblogClient(const MicroblogClient&) = delete;
    MicroblogClient& operator=(const MicroblogClient&) = delete;

    void tweet(MicroblogDelegate delegate, const std::string& message) override;
    void send(const std::string& text) override;
    bool hasToken() const override { return !access_.token.empty(); }

    // The PIN panel while it is up (tests and scripts use it like a player).
    const PinPanel* pinPanel() const;
    bool isAuthorising() const { return flow_.has_value(); }
    // Whether an answer to a post names the post it made: {"data": {"id": "..."}}.
    static bool isPostedStatus(const std::string& body);

  private:
    struct Flow {
        std::string message;
        std::string requestToken, requestSecret;
        int transfer = 0;
        PinPanel pin;
    };
    int signedPost(const std::string& path, const Params& body, const oauth1::Credentials& creds,
                   const Params& extraOauth, std::function<void(const eng::HttpResponse&)> done);
    void onRequestToken(const eng::HttpResponse& r);
    void onPin(const std::string& pin);
    void onAccessToken(const eng::HttpResponse& r);
    void endFlow(void (MicroblogClient::*report)()); // null: report nothing
    void showBox();
    void success();
    void cancelled();
    void failed();
    void later(void (MicroblogClient::*report)());
    void call(const std::function<void()>& f);

    eng::Engine& engine_;
    std::weak_ptr<const void> engineAlive_;
    MicroblogConfig cfg_;
    std::string base_;
    oauth1::Credentials access_; // consumer key/secret always; token/secret once authorised
    MicroblogDelegate delegate_;
    std::string message_;
    std::optional<Flow> flow_;
    ServiceTransfers transfers_;
    std::shared_ptr<char> life_ = std::make_shared<char>();
};

} // namespace svc
