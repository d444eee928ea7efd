#pragma once
// A scripted microblog for the game's tests: the test says how the authorisation and each status
// update end; every call is recorded. Reports arrive on a later frame (engine.post), like the
// real client's.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.hpp"
#include "services/microblog/Microblog.hpp"

namespace svc {

class FakeMicroblog : public Microblog {
  public:
    explicit FakeMicroblog(eng::Engine& engine) : engine_(engine) {}
    ~FakeMicroblog() override { *alive_ = false; }

    // How an authorisation ends: "authorised" (a token is then held), "cancel" or "fail".
    std::string authorisation = "authorised";
    // Whether the service accepts the next status updates.
    bool acceptStatus = true;
    bool authorised = false; // a token is held

    std::vector<std::string> tweets; // messages given to tweet()
    std::vector<std::string> sent;   // texts given to send()

    void tweet(MicroblogDelegate delegate, const std::string& message) override {
        delegate_ = std::move(delegate);
        tweets.push_back(message);
        later([this, message] {
            if (!authorised && authorisation == "cancel") return call(delegate_.twitterCancel);
            if (!authorised && authorisation != "authorised") return call(delegate_.twitterFailed);
            authorised = true;
            if (auto show = delegate_.showTweetBox) show(message);
        });
    }
    void send(const std::string& text) override {
        sent.push_back(text);
        const bool ok = authorised && acceptStatus;
        later([this, ok] { call(ok ? delegate_.twitterSuccess : delegate_.twitterFailed); });
    }
    bool hasToken() const override { return authorised; }

  private:
    static void call(const std::function<void()>& f) {
        if (auto copy = f) copy();
    }
    void later(std::function<void()> fn) {
        engine_.post([alive = alive_, fn = std::move(fn)] {
            if (*alive) fn();
        });
    }
    eng::Engine& engine_;
    MicroblogDelegate delegate_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace svc
