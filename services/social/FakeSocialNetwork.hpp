#pragma once
// A scripted social network for the game's tests: no network, every answer chosen by the test,
// every call recorded. Events arrive like the real ones, on a later frame (through engine.post),
// never from inside the call. Hold requests or photos to make them slow, then release them.
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Engine.hpp"
#include "services/social/SocialNetwork.hpp"

namespace svc {

class FakeSocialNetwork : public SocialNetwork {
  public:
    struct Call {
        std::string what; // "login", "loginAgain", "request", "page", "download", "logout", "revoke"
        std::string appId;
        std::vector<std::string> permissions;
        std::string path, method;
        Params params;
        std::string destPath;
    };
    struct Answer {
        std::string body;
        bool isError = false;
    };

    explicit FakeSocialNetwork(eng::Engine& engine) : engine_(engine) {}
    ~FakeSocialNetwork() override { *alive_ = false; }

    // --- What the test sets up ---
    // How a login() without a token ends: "login" (a token is then held), "loginFailed" or
    // "loginCancelled".
    std::string loginOutcome = "login";
    bool signedIn = false; // a token is held
    // The answer to "METHOD path" (path without its query); anything not set answers with an error.
    void answer(const std::string& method, const std::string& path, std::string body, bool isError = false) {
        answers_[method + " " + path] = Answer{std::move(body), isError};
    }
    // Downloads write this (a 1x1 PNG) to their destination, or fail when photoFails is set.
    std::string photoBytes = std::string(kTinyPng, sizeof kTinyPng - 1);
    bool photoFails = false;
    // Whether the network confirms a revocation.
    bool revokeConfirmed = true;
    // Held work waits for release(): a slow network the test controls.
    bool holdRequests = false, holdPhotos = false;
    void release() {
        auto held = std::move(held_);
        held_.clear();
        for (auto& fn : held)
            later(std::move(fn));
    }
    std::size_t heldCount() const { return held_.size(); }

    // --- What the game did ---
    std::vector<Call> calls;
    std::vector<Call> callsOf(const std::string& what) const {
        std::vector<Call> out;
        for (const auto& c : calls)
            if (c.what == what) out.push_back(c);
        return out;
    }

    // --- SocialNetwork ---
    void login(const std::string& appId, SocialListener listener,
               const std::vector<std::string>& permissions) override {
        listener_ = std::move(listener);
        calls.push_back({"login", appId, permissions});
        if (signedIn) return later([this] { emit({"session", "login"}); });
        const std::string outcome = appId.empty() ? std::string("loginFailed") : loginOutcome;
        later([this, outcome] {
            if (outcome == "login") signedIn = true;
            emit({"session", outcome});
        });
    }
    // Like a sign-in without a token; a refused or cancelled one leaves the token as it was.
    void loginAgain(const std::string& appId, SocialListener listener,
                    const std::vector<std::string>& permissions) override {
        listener_ = std::move(listener);
        calls.push_back({"loginAgain", appId, permissions});
        const std::string outcome = appId.empty() ? std::string("loginFailed") : loginOutcome;
        later([this, outcome] {
            if (outcome == "login") signedIn = true;
            emit({"session", outcome});
        });
    }
    void request(const std::string& path, const std::string& method, const Params& params) override {
        Call c{"request"};
        c.path = path;
        c.method = method;
        c.params = params;
        calls.push_back(c);
        answerWith(method + " " + path.substr(0, path.find('?')));
    }
    // Answered as answer("GET", <the whole address>) says.
    void requestPage(const std::string& nextAddress) override {
        Call c{"page"};
        c.path = nextAddress;
        c.method = "GET";
        calls.push_back(c);
        answerWith("GET " + nextAddress);
    }
    void answerWith(const std::string& key) {
        Answer a{R"({"error":{"message":"not signed in"}})", true};
        if (signedIn) {
            auto it = answers_.find(key);
            a = it != answers_.end() ? it->second : Answer{R"({"error":{"message":"no answer set"}})", true};
        }
        auto deliver = [this, a] {
            SocialEvent e;
            e.type = "request";
            e.isError = a.isError;
            e.response = a.body;
            emit(e);
        };
        if (holdRequests)
            held_.push_back(deliver);
        else
            later(deliver);
    }
    void downloadPhoto(const std::string& path, const std::string& destPath, PhotoCallback done) override {
        Call c{"download"};
        c.path = path;
        c.destPath = destPath;
        calls.push_back(c);
        auto deliver = [this, destPath, done] {
            PhotoResult r;
            if (!photoFails && !destPath.empty()) {
                std::ofstream(destPath, std::ios::binary) << photoBytes;
                r.isError = false;
                r.filename = destPath;
            }
            if (done) done(r);
        };
        if (holdPhotos)
            held_.push_back(deliver);
        else
            later(deliver);
    }
    void logout() override {
        calls.push_back({"logout"});
        signedIn = false;
    }
    void revokeAndLogout(std::function<void(bool)> done) override {
        calls.push_back({"revoke"});
        const bool confirmed = signedIn && revokeConfirmed;
        signedIn = false;
        later([done, confirmed] {
            if (done) done(confirmed);
        });
    }
    bool hasToken() const override { return signedIn; }

  private:
    static constexpr char kTinyPng[] =
        "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00\x00\x01\x08"
        "\x06"
        "\x00\x00\x00\x1f\x15\xc4\x89\x00\x00\x00\x0d\x49\x44\x41\x54\x78\x9c\x63\xf8\x7f\xc0\xe1\x3f\x00\x07"
        "\xc0"
        "\x02\xff\x17\x73\x62\xc4\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82";
    void emit(const SocialEvent& e) {
        if (auto l = listener_) l(e);
    }
    void later(std::function<void()> fn) {
        engine_.post([alive = alive_, fn = std::move(fn)] {
            if (*alive) fn();
        });
    }
    eng::Engine& engine_;
    SocialListener listener_;
    std::map<std::string, Answer> answers_;
    std::vector<std::function<void()>> held_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace svc
