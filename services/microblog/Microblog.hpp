#pragma once
// The microblog posting library: authorise once per process, then post statuses. Reports to the
// delegate of the latest tweet():
//   showTweetBox(message)  authorised (at once when a token is held): let the player edit the text
//   twitterSuccess()       the status was accepted (a 2xx answer, nothing else)
//   twitterCancel()        the player cancelled the authorisation
//   twitterFailed()        no keys, the request token or the PIN was refused, the network failed,
//                          or the service refused the status (the game pays nothing then)
// Like every outside service, never from inside the call that caused it. The desktop client
// (MicroblogClient) signs with OAuth 1.0a; tests use the scripted FakeMicroblog.
#include <functional>
#include <string>

namespace svc {

struct MicroblogDelegate {
    std::function<void(const std::string& message)> showTweetBox;
    std::function<void()> twitterSuccess, twitterCancel, twitterFailed;
};

class Microblog {
  public:
    virtual ~Microblog() = default;
    // Authorises when no token is held in this process, then calls showTweetBox with the message.
    virtual void tweet(MicroblogDelegate delegate, const std::string& message) = 0;
    // Posts the text as a status; twitterSuccess or twitterFailed follows.
    virtual void send(const std::string& text) = 0;
    virtual bool hasToken() const = 0;
};

} // namespace svc
