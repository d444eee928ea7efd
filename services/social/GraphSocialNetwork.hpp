#pragma once
// The social network on a desktop: a client of its Graph HTTP interface on the engine's HTTP
// client. Sign-in is the network's login for devices (no browser view needed): the panel shows a
// short code, the player enters it on the network's page on any device, and the game polls until
// the network says yes, no, or the code expired. The access token is kept in a private file
// (mode 0600) of the data folder so the player stays signed in across restarts; it is never
// logged and never put in the save. Nothing here blocks a frame.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "engine/time/Timers.hpp"
#include "services/ServiceUrls.hpp"
#include "services/net/ServiceTransfers.hpp"
#include "services/social/DeviceLoginPanel.hpp"
#include "services/social/SocialNetwork.hpp"
#include "services/social/TokenFile.hpp"

namespace eng {
class Engine;
} // namespace eng

namespace svc {

// The token file's name; it belongs in the documents folder, beside the save.
inline constexpr const char* kGraphTokenFileName = "facebook-token";

struct GraphConfig {
    std::string graphUrl = kDefaultGraphUrl; // https, or http to this machine only (local fakes)
    std::string clientToken;                 // FACEBOOK.CLIENT_TOKEN
    std::string tokenFile;                   // where the access token is kept; empty = this run only
    DeviceLoginTexts texts;
    PanelStyle style;
    double timeoutMs = 15000;
    std::size_t maxReplyBytes = 32u << 20; // even a list of 100,000 friends arrives whole
    std::size_t maxPhotoBytes = 1u << 20;
};

class GraphSocialNetwork : public SocialNetwork {
  public:
    GraphSocialNetwork(eng::Engine& engine, GraphConfig config);
    ~GraphSocialNetwork() override;
    GraphSocialNetwork(const GraphSocialNetwork&) = delete;
    GraphSocialNetwork& operator=(const GraphSocialNetwork&) = delete;

    void login(const std::string& appId, SocialListener listener,
               const std::vector<std::string>& permissions) override;
    void request(const std::string& path, const std::string& method = "GET",
                 const Params& params = {}) override;
    void loginAgain(const std::string& appId, SocialListener listener,
                    const std::vector<std::string>& permissions) override;
    void requestPage(const std::string& nextAddress) override;
    void downloadPhoto(const std::string& path, const std::string& destPath, PhotoCallback done) override;
    void logout() override;
    void revokeAndLogout(std::function<void(bool revoked)> done) override;
    bool hasToken() const override { return !token_.empty(); }

    // The device-login panel while it is up (tests and scripts press its buttons like a player).
    std::shared_ptr<ServicePanel> loginPanel() const;
    bool isSigningIn() const { return flow_.has_value(); }

    // A relative graph path: letters, digits and "_-./~" before an optional query, no "..",
    // no leading or doubled '/', no blanks or controls anywhere.
    static bool isPlainGraphPath(const std::string& path);

  private:
    struct Flow {
        std::string appAccess; // "<APPID>|<CLIENT_TOKEN>": a credential, never logged
        std::string code, userCode, address;
        double intervalMs = 5000, deadlineMs = 0;
        int transfer = 0;
        eng::TimerHandle timer;
        std::shared_ptr<ServicePanel> panel;
    };
    void startFlow(const std::string& appId, const std::vector<std::string>& permissions);
    // root: where the path hangs (empty: the graph address).
    void sendGraph(const std::string& method, const std::string& path, const Params& params,
                   const std::string& root = {});
    void onDeviceCode(const eng::HttpResponse& r);
    void schedulePoll();
    void poll();
    void onPollAnswer(const eng::HttpResponse& r);
    void endFlow(const char* phase); // stops everything of the sign-in; phase null = report nothing
    void emit(const SocialEvent& e);
    void emitLater(SocialEvent e);
    void answerRequestLater(bool isError, std::string body);
    int send(const std::string& method, const std::string& path, const Params& params,
             std::function<void(const eng::HttpResponse&)> done, const std::string& root = {});
    std::string urlFor(const std::string& path) const;
    void forgetToken();

    eng::Engine& engine_;
    std::weak_ptr<const void> engineAlive_;
    GraphConfig cfg_;
    std::string base_;   // graph address without a trailing '/', empty when unusable
    std::string origin_; // its scheme, host and port
    TokenFile tokenFile_;
    std::string token_;
    SocialListener listener_;
    std::optional<Flow> flow_;
    ServiceTransfers transfers_;
    std::shared_ptr<char> life_ = std::make_shared<char>();
    unsigned photoSerial_ = 0;
};

} // namespace svc
