#pragma once
// A fake of the social network's Graph HTTP interface on 127.0.0.1 (a free port), for the tests
// and for playing against by hand (fake_services). It speaks the device login (code, polling
// answers, the permissions asked for), "me", "me/friends" (in pages, as the network may answer,
// with "paging.next" carrying the token as the network's does), pictures, "me/permissions" (the
// granted list, and revocation) and "me/feed" (only with "publish_actions" granted, or refused as
// today's network refuses every app), checks the app credential and the access token on every
// call, and records what it was asked.

#include <atomic>
#include <chrono>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "fakes/LoopbackHttp.hpp"
#include "fakes/Png.hpp"

namespace fakes {

class FakeGraphServer {
  public:
    struct Options {
        std::string appId = "123456789012345";
        std::string clientToken = "fake-client-token";
        std::string accessToken = "fake-access-token";
        std::string userCode = "GRB-4KQ7";
        int interval = 5;             // seconds between polls the client is asked for
        int expiresIn = 420;          // seconds the code lives
        int friends = 3;              // friends in "me/friends"
        int pageSize = 0;             // friends per page of "me/friends"; 0: all on one page
        bool autoAuthorise = false;   // the player "confirms" at once: the first poll gets the token
        bool grantsPublishing = true; // false: the feed is refused to every app, as today
    };
    struct Seen {
        std::string method, path;
        std::map<std::string, std::string> params; // query and form body, decoded
    };

    // A separate constructor instead of a default argument: the member initialisers of a nested
    // struct cannot be used in a default argument inside the enclosing class.
    FakeGraphServer() : FakeGraphServer(Options{}) {}
    // port 0: any free one (tests); a given port for playing by hand.
    explicit FakeGraphServer(Options o, int port = 0) : o_(std::move(o)) {
        // Written without the lock, which holds only because the server is not listening yet.
        me_ = {{"id", "100001"}, {"name", "Pat Player"}, {"first_name", "Pat"}, {"last_name", "Player"}};
        // Handlers go in before listening starts, so no request can find the server without them.
        // The friends body comes after it, because its paging link contains the port, which is not
        // settled earlier when port is 0.
        routes();
        http_.listen(port);
        setFriendCount(o_.friends);
    }
    // The handlers capture this, so the object must stay where it was built.
    FakeGraphServer(const FakeGraphServer&) = delete;
    FakeGraphServer& operator=(const FakeGraphServer&) = delete;

    int port() const { return http_.port(); }
    std::string url() const { return http_.url(); }
    const Options& options() const { return o_; }

    // The answers to the next polls, in order: "pending", "slow", "expired", "denied", "token".
    // When none is queued: "token" once authorise() was called, else "pending".
    void queuePolls(std::vector<std::string> answers) {
        std::lock_guard<std::mutex> l(m_);
        for (auto& a : answers)
            polls_.push_back(std::move(a));
    }
    void authorise() {
        std::lock_guard<std::mutex> l(m_);
        authorised_ = true;
    }
    // From now on the access token is refused (code 190), as after a revocation.
    void invalidateToken() {
        std::lock_guard<std::mutex> l(m_);
        tokenValid_ = false;
    }
    void setMe(nlohmann::json me) {
        std::lock_guard<std::mutex> l(m_);
        me_ = std::move(me);
    }
    void setFriendCount(int n) {
        nlohmann::json data = nlohmann::json::array();
        static const char* first[] = {"Alex", "Sam", "Robin", "Kim", "Jo", "Lee", "Max", "Noa"};
        static const char* last[] = {"Baker", "Cook", "Miller", "Fry", "Grill", "Bun"};
        for (int i = 0; i < n; ++i) {
            const std::string f = first[i % 8], la = last[i % 6];
            data.push_back({{"id", std::to_string(200001 + i)},
                            {"name", f + " " + la},
                            {"first_name", f},
                            {"last_name", la},
                            {"birthday", "01/0" + std::to_string(1 + i % 9) + "/1990"}});
        }
        std::lock_guard<std::mutex> l(m_);
        friendList_ = std::move(data);
        friendsRaw_.clear();
    }
    // The raw body of every "me/friends" (to send broken, huge or hostile replies).
    void setFriendsBody(std::string body) {
        std::lock_guard<std::mutex> l(m_);
        friendsRaw_ = std::move(body);
    }
    // What the player has granted the app (the permissions of every confirmed sign-in).
    std::set<std::string> granted() const {
        std::lock_guard<std::mutex> l(m_);
        return granted_;
    }
    // Answers "METHOD path" (path without the leading '/') with this status and body instead,
    // before any check.
    void override(const std::string& methodAndPath, int status, std::string body) {
        std::lock_guard<std::mutex> l(m_);
        overrides_[methodAndPath] = {status, std::move(body)};
    }
    // Holds the answer to "METHOD path" for ms milliseconds.
    void delay(const std::string& methodAndPath, int ms) {
        std::lock_guard<std::mutex> l(m_);
        delays_[methodAndPath] = ms;
    }
    std::vector<Seen> seen() const {
        std::lock_guard<std::mutex> l(m_);
        return seen_;
    }
    std::vector<Seen> seenAt(const std::string& method, const std::string& path) const {
        std::vector<Seen> out;
        for (auto& s : seen())
            if (s.method == method && s.path == path) out.push_back(s);
        return out;
    }
    int polls() const { return static_cast<int>(seenAt("POST", "device/login_status").size()); }

  private:
    static void error(httplib::Response& res, int status, long long code, long long subcode,
                      const std::string& msg) {
        nlohmann::json e = {{"message", msg}, {"type", "OAuthException"}, {"code", code}};
        // A subcode of 0 means none, and the field is left out of the reply.
        if (subcode) e["error_subcode"] = subcode;
        res.status = status;
        res.set_content(nlohmann::json{{"error", e}}.dump(), "application/json");
    }
    // Lets a handler compare a parameter without first asking whether it was sent.
    static std::string param(const httplib::Request& req, const char* name) {
        return req.has_param(name) ? req.get_param_value(name) : std::string();
    }
    void record(const httplib::Request& req, const std::string& path) {
        Seen s{req.method, path, {}};
        // When a name is sent more than once, one value is kept.
        for (auto& [k, v] : req.params)
            s.params[k] = v;
        std::lock_guard<std::mutex> l(m_);
        seen_.push_back(std::move(s));
    }
    // The delay is read under the lock but slept without it, so other requests and the test carry
    // on meanwhile. Sleeping in 5 ms slices lets a stopping server give up a long hold early.
    // Delays round up to a slice: 12 ms takes three, about 15 ms.
    void hold(const std::string& key) {
        int ms = 0;
        {
            std::lock_guard<std::mutex> l(m_);
            auto it = delays_.find(key);
            if (it != delays_.end()) ms = it->second;
        }
        for (int waited = 0; waited < ms && !stopping(); waited += 5)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    bool stopping() const { return !http_.server.is_running(); }

    void routes() {
        http_.server.Post("/device/login", [this](const httplib::Request& req, httplib::Response& res) {
            record(req, "device/login");
            if (param(req, "access_token") != o_.appId + "|" + o_.clientToken)
                return error(res, 400, 190, 0, "Invalid OAuth access token.");
            {
                std::lock_guard<std::mutex> l(m_);
                scopes_["DEVICE-CODE-" + std::to_string(codes_ + 1)] = param(req, "scope");
            }
            res.set_content(nlohmann::json{{"code", "DEVICE-CODE-" + std::to_string(++codes_)},
                                           {"user_code", o_.userCode},
                                           {"verification_uri", url() + "/device"},
                                           {"expires_in", o_.expiresIn},
                                           {"interval", o_.interval}}
                                .dump(),
                            "application/json");
        });
        http_.server.Post("/device/login_status", [this](const httplib::Request& req,
                                                         httplib::Response& res) {
            record(req, "device/login_status");
            hold("POST device/login_status");
            if (param(req, "access_token") != o_.appId + "|" + o_.clientToken ||
                param(req, "code").rfind("DEVICE-CODE-", 0) != 0)
                return error(res, 400, 190, 0, "Invalid OAuth access token.");
            std::string answer;
            {
                std::lock_guard<std::mutex> l(m_);
                if (!polls_.empty()) {
                    answer = polls_.front();
                    polls_.pop_front();
                } else {
                    answer = authorised_ || o_.autoAuthorise ? "token" : "pending";
                }
                if (answer == "token") {
                    tokenValid_ = true;
                    const std::string scope = scopes_[param(req, "code")];
                    for (std::size_t at = 0; at <= scope.size();) {
                        const std::size_t comma = std::min(scope.find(',', at), scope.size());
                        if (comma > at) granted_.insert(scope.substr(at, comma - at));
                        at = comma + 1;
                    }
                }
            }
            if (answer == "pending")
                return error(res, 400, 31, 1349174, "User has not yet authorized your application.");
            if (answer == "slow") return error(res, 400, 31, 1349172, "You are polling too frequently.");
            if (answer == "expired") return error(res, 400, 31, 1349152, "Your device code has expired.");
            if (answer == "denied") return error(res, 400, 31, 1349173, "The user declined.");
            res.set_content(nlohmann::json{{"access_token", o_.accessToken}, {"expires_in", 5183944}}.dump(),
                            "application/json");
        });
        // The page the panel's "Open page" opens: confirming there signs the game in.
        http_.server.Get("/device", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content("<html><body style='font:20px sans-serif'><h1>Fake sign-in</h1><p>Code: <b>" +
                                o_.userCode +
                                "</b></p><form method='post' action='/device/confirm'>"
                                "<button>Confirm</button></form></body></html>",
                            "text/html");
        });
        http_.server.Post("/device/confirm", [this](const httplib::Request&, httplib::Response& res) {
            authorise();
            res.set_content(
                "<html><body style='font:20px sans-serif'>Signed in. Back to the game!</body></html>",
                "text/html");
        });
        auto graph = [this](const httplib::Request& req, httplib::Response& res) {
            const std::string path = req.matches[1];
            record(req, path);
            const std::string key = req.method + " " + path;
            hold(key);
            {
                std::lock_guard<std::mutex> l(m_);
                if (auto it = overrides_.find(key); it != overrides_.end()) {
                    res.status = it->second.first;
                    res.set_content(it->second.second, "application/json");
                    return;
                }
            }
            const bool picture =
                req.method == "GET" && path.size() > 8 && path.compare(path.size() - 8, 8, "/picture") == 0;
            if (picture) { // public, as the network's pictures are
                res.set_content(facePng(path.substr(0, path.size() - 8)), "image/png");
                return;
            }
            {
                std::lock_guard<std::mutex> l(m_);
                if (!tokenValid_ || param(req, "access_token") != o_.accessToken) {
                    error(res, 400, 190, 0, "Invalid OAuth access token.");
                    return;
                }
            }
            std::lock_guard<std::mutex> l(m_);
            if (key == "GET me") return res.set_content(me_.dump(), "application/json");
            if (key == "GET me/friends") return res.set_content(friendsPage(req), "application/json");
            if (key == "GET me/permissions") {
                nlohmann::json data = nlohmann::json::array();
                for (const auto& p : granted_)
                    data.push_back({{"permission", p}, {"status", "granted"}});
                return res.set_content(nlohmann::json{{"data", data}}.dump(), "application/json");
            }
            if (key == "DELETE me/permissions") { // the token dies with what it was granted
                granted_.clear();
                tokenValid_ = false;
                return res.set_content(R"({"success":true})", "application/json");
            }
            if (key == "POST me/feed") {
                if (!o_.grantsPublishing || !granted_.count("publish_actions"))
                    return error(res, 403, 200, 0,
                                 "(#200) The permission(s) publish_actions are not available.");
                return res.set_content(R"({"id":"100001_)" + std::to_string(++posts_) + R"("})",
                                       "application/json");
            }
            error(res, 404, 2500, 0, "Unknown path components: /" + path);
        };
        http_.server.Get(R"(/(.+))", graph);
        http_.server.Post(R"(/(.+))", graph);
        http_.server.Delete(R"(/(.+))", graph);
    }

    // One page of the friends from the cursor "after" on, with the link to the next one, which
    // carries the token and the fields as the network's does. Under the lock.
    std::string friendsPage(const httplib::Request& req) const {
        if (!friendsRaw_.empty()) return friendsRaw_;
        const std::size_t all = friendList_.size();
        std::size_t from = 0;
        if (req.has_param("after")) from = std::min<std::size_t>(std::stoul(param(req, "after")), all);
        const std::size_t n = o_.pageSize > 0 ? static_cast<std::size_t>(o_.pageSize) : all;
        const std::size_t to = std::min(all, from + n);
        nlohmann::json data = nlohmann::json::array();
        for (std::size_t i = from; i < to; ++i)
            data.push_back(friendList_[i]);
        nlohmann::json body = {{"data", data}, {"summary", {{"total_count", all}}}};
        if (to < all)
            body["paging"] = {{"cursors", {{"before", std::to_string(from)}, {"after", std::to_string(to)}}},
                              {"next", url() + "/me/friends?access_token=" + o_.accessToken + "&fields=" +
                                           httplib::detail::encode_query_param(param(req, "fields")) +
                                           "&limit=" + std::to_string(n) + "&after=" + std::to_string(to)}};
        return body.dump();
    }

    Options o_;
    mutable std::mutex m_;
    std::deque<std::string> polls_;
    bool authorised_ = false, tokenValid_ = true;
    nlohmann::json me_;
    nlohmann::json friendList_ = nlohmann::json::array();
    std::string friendsRaw_;
    std::map<std::string, std::string> scopes_; // device code -> the scope it asked for
    std::set<std::string> granted_;
    std::map<std::string, std::pair<int, std::string>> overrides_;
    std::map<std::string, int> delays_;
    std::vector<Seen> seen_;
    std::atomic<int> codes_{0}, posts_{0};
    LoopbackHttp http_; // last: it stops (and joins the handlers) before the state they use goes
};

} // namespace fakes
