/*
 * Plays a whole sign-in and then takes posts, with each step handing out what the next must be
 * signed with. A request token is signed with an empty token secret, its exchange for an access
 * token with the request secret, and a post with the access secret. Those handlers take the one
 * mutex first, run the shared signature check, and then compare the token and the step's own
 * inputs. The setters and counters the tests use take the same mutex, so a change applies from the
 * next request on. One login is remembered at a time: newer tokens replace the older ones.
 */
#pragma once
// A fake of the microblog's OAuth 1.0a endpoints and its post ("2/tweets") on 127.0.0.1 (a free
// port), for the tests and for playing against by hand (fake_services). Every request must carry a valid
// HMAC-SHA1 signature (RFC 5849) made with the consumer secret and the right token secret; the
// check here is written apart from the game's signing code on purpose, so one cannot hide a fault
// of the other. Nonces may not repeat and timestamps must be within five minutes.
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "fakes/LoopbackHttp.hpp"

namespace fakes {

// RFC 5849 section 3.6: unreserved characters as they are, every other byte as %XX.
inline std::string oauthEncode(const std::string& s) {
    std::string out;
    // Room for '%', two hex digits and the terminating null.
    char buf[4];
    // The bytes are read unsigned: a negative char is undefined for isalnum and would print as
    // more than two hex digits. The byte 0xE9 becomes %E9.
    for (unsigned char c : s) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        }
    }
    return out;
}

// A SHA-1 MAC is 20 bytes, which makes 28 base64 characters, so 64 bytes are ample.
// EVP_EncodeBlock ends its output with a null, which lets the result be read as a C string.
inline std::string hmacSha1B64(const std::string& key, const std::string& text) {
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    HMAC(EVP_sha1(), key.data(), static_cast<int>(key.size()),
         reinterpret_cast<const unsigned char*>(text.data()), text.size(), mac, &len);
    unsigned char out[64] = {};
    EVP_EncodeBlock(out, mac, static_cast<int>(len));
    return reinterpret_cast<char*>(out);
}

class FakeMicroblogServer {
  public:
    struct Options {
        std::string consumerKey = "fakeconsumerkey000001";
        std::string consumerSecret = "fakeconsumersecret000000000000000000000001";
        std::string pin = "1234567";
        bool refuseRequestToken = false;
    };

    FakeMicroblogServer() : FakeMicroblogServer(Options{}) {}
    // The handlers are registered before the port opens, so no request can arrive before its route
    // exists.
    explicit FakeMicroblogServer(Options o, int port = 0) : o_(std::move(o)) {
        routes();
        http_.listen(port);
    }
    // The handlers capture this, so a copy would have routes pointing at the first object.
    FakeMicroblogServer(const FakeMicroblogServer&) = delete;
    FakeMicroblogServer& operator=(const FakeMicroblogServer&) = delete;

    int port() const { return http_.port(); }
    std::string url() const { return http_.url(); }
    const Options& options() const { return o_; }

    void refuseRequestToken(bool refuse) {
        std::lock_guard<std::mutex> l(m_);
        // The request is still verified first, so a refused one uses up its nonce and counts as
        // signed.
        o_.refuseRequestToken = refuse;
    }
    // Posts are refused with this HTTP status (0: accepted).
    void refuseStatuses(int status) {
        std::lock_guard<std::mutex> l(m_);
        // Looked at after the signature, token and body checks but before answerPostsWith, so this
        // one wins when both are set.
        refuseStatus_ = status;
    }
    // Posts that pass every check are answered with this instead (status 0: the real answer, 201
    // with the new post's id), and not kept.
    void answerPostsWith(int status, std::string body) {
        std::lock_guard<std::mutex> l(m_);
        replyOverride_ = {status, std::move(body)};
    }
    // Calls of the retired status update.
    int retiredCalls() const {
        std::lock_guard<std::mutex> l(m_);
        return retiredCalls_;
    }
    std::vector<std::string> statuses() const {
        std::lock_guard<std::mutex> l(m_);
        return statuses_;
    }
    // Counts every failed verification, which includes a stale timestamp, a repeated nonce or a
    // wrong consumer key. A well signed request with an unknown token is not among them.
    int badSignatures() const {
        std::lock_guard<std::mutex> l(m_);
        return badSignatures_;
    }
    // Counts requests that passed verification, even if the handler then refused them for their
    // token, PIN or body.
    int signedRequests() const {
        std::lock_guard<std::mutex> l(m_);
        return signed_;
    }
    // What the last request's Authorization header carried (decoded), for tests.
    std::map<std::string, std::string> lastOauth() const {
        std::lock_guard<std::mutex> l(m_);
        return lastOauth_;
    }

  private:
    // Parses `OAuth a="1", b="2"`; false when it is not such a header.
    static bool parseHeader(const std::string& h, std::map<std::string, std::string>& out) {
        if (h.rfind("OAuth ", 0) != 0) return false;
        std::size_t i = 6;
        while (i < h.size()) {
            // Skips the separators between pairs. A header that ends in a comma or space is
            // refused, as no '=' follows it.
            while (i < h.size() && (h[i] == ' ' || h[i] == ','))
                ++i;
            const std::size_t eq = h.find('=', i);
            if (eq == std::string::npos || eq + 1 >= h.size() || h[eq + 1] != '"') return false;
            const std::size_t close = h.find('"', eq + 2);
            if (close == std::string::npos) return false;
            // For OAuth a="x%2By", i is 6, eq 7 and close 14, so the value is the 5 characters
            // from 9, decoded to x+y. The false keeps a literal '+' from turning into a space,
            // which would spoil base64 signatures. A repeated name keeps its last value.
            out[httplib::detail::decode_url(h.substr(i, eq - i), false)] =
                httplib::detail::decode_url(h.substr(eq + 2, close - eq - 2), false);
            i = close + 1;
        }
        return true;
    }

    // Checks the request's signature with the consumer secret and tokenSecret; fills oauth.
    bool verify(const httplib::Request& req, const std::string& tokenSecret,
                std::map<std::string, std::string>& oauth) {
        if (!parseHeader(req.get_header_value("Authorization"), oauth)) return false;
        // Looking up a missing name inserts it with an empty value, which fails the comparison
        // here.
        if (oauth["oauth_signature_method"] != "HMAC-SHA1" || oauth["oauth_consumer_key"] != o_.consumerKey)
            return false;
        // The version is optional. count() comes first because a plain lookup would insert an
        // empty oauth_version, which would then join the signed parameters below.
        if (oauth.count("oauth_version") && oauth["oauth_version"] != "1.0") return false;
        // A missing or non-numeric timestamp reads as 0, which is far outside the window. A
        // difference of exactly 300 seconds still passes.
        const long long ts = std::atoll(oauth["oauth_timestamp"].c_str());
        if (std::llabs(ts - static_cast<long long>(std::time(nullptr))) > 300) return false;
        const std::string nonce = oauth["oauth_nonce"];
        // The nonce is spent here, before the signature is compared, so a client must pick a new
        // one even after a bad signature.
        if (nonce.empty() || !nonces_.insert(nonce).second) return false; // a replay
        std::vector<std::pair<std::string, std::string>> pairs;
        // The signature cannot cover itself, and realm is left out by the standard. Names and
        // values are encoded before sorting, since the order is that of the encoded bytes.
        for (auto& [k, v] : oauth)
            if (k != "oauth_signature" && k != "realm") pairs.emplace_back(oauthEncode(k), oauthEncode(v));
        for (auto& [k, v] : req.params) // the query and the form body, decoded by the server
            pairs.emplace_back(oauthEncode(k), oauthEncode(v));
        // Sorts by name and then by value, so repeated parameters also have one fixed order.
        std::sort(pairs.begin(), pairs.end());
        std::string normal;
        for (auto& [k, v] : pairs)
            normal += (normal.empty() ? "" : "&") + k + "=" + v;
        std::string host = req.get_header_value("Host");
        std::transform(host.begin(), host.end(), host.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        if (host.size() > 3 && host.compare(host.size() - 3, 3, ":80") == 0) host.resize(host.size() - 3);
        // The parameters are encoded a second time as one block: a value "x y" is x%20y in normal
        // and x%2520y here. The query is signed through normal, not through the path.
        const std::string base =
            req.method + "&" + oauthEncode("http://" + host + req.path) + "&" + oauthEncode(normal);
        // The '&' stays even when the token secret is empty, as it is for the request token.
        const std::string key = oauthEncode(o_.consumerSecret) + "&" + oauthEncode(tokenSecret);
        return hmacSha1B64(key, base) == oauth["oauth_signature"];
    }

    // Verifies under the lock and counts; on failure answers 401 and returns false.
    bool check(const httplib::Request& req, httplib::Response& res, const std::string& tokenSecret,
               std::map<std::string, std::string>& oauth) {
        // The caller must already hold m_; it is not recursive, so locking it again here would
        // hang.
        const bool ok = verify(req, tokenSecret, oauth);
        // Stored before the result is looked at, so tests can also inspect a refused header.
        lastOauth_ = oauth;
        if (!ok) {
            ++badSignatures_;
            res.status = 401;
            res.set_content(R"({"errors":[{"code":32,"message":"Could not authenticate you."}]})",
                            "application/json");
            return false;
        }
        ++signed_;
        return true;
    }

    void routes() {
        http_.server.Post(
            "/oauth/request_token", [this](const httplib::Request& req, httplib::Response& res) {
                std::lock_guard<std::mutex> l(m_);
                std::map<std::string, std::string> oauth;
                if (!check(req, res, "", oauth)) return;
                if (o_.refuseRequestToken || oauth["oauth_callback"] != "oob") {
                    res.status = 401;
                    res.set_content("Desktop applications only support the oauth_callback value 'oob'",
                                    "text/plain");
                    return;
                }
                // The first login gets reqtoken1 with the secret reqsecret/+=1, sent as
                // reqsecret%2F%2B%3D1. A client that signs with the undecoded form fails at the
                // exchange.
                requestToken_ = "reqtoken" + std::to_string(++serial_);
                requestSecret_ = "reqsecret/+=" + std::to_string(serial_); // reserved characters on purpose
                res.set_content("oauth_token=" + requestToken_ + "&oauth_token_secret=" +
                                    oauthEncode(requestSecret_) + "&oauth_callback_confirmed=true",
                                "application/x-www-form-urlencoded");
            });
        http_.server.Get("/oauth/authorize", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard<std::mutex> l(m_);
            const bool known =
                req.has_param("oauth_token") && req.get_param_value("oauth_token") == requestToken_;
            res.set_content(known ? "<html><body style='font:20px sans-serif'><h1>Fake authorisation</h1>"
                                    "<p>Enter this PIN in the game: <b>" +
                                        o_.pin + "</b></p></body></html>"
                                  : std::string("<html><body>Unknown request token.</body></html>"),
                            "text/html");
        });
        http_.server.Post("/oauth/access_token", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard<std::mutex> l(m_);
            std::map<std::string, std::string> oauth;
            if (!check(req, res, requestSecret_, oauth)) return;
            // The PIN may come in the header or as a parameter; both are covered by the signature.
            std::string verifier = oauth["oauth_verifier"];
            if (verifier.empty() && req.has_param("oauth_verifier"))
                verifier = req.get_param_value("oauth_verifier");
            // The empty check stops a request without a token from matching a token already spent.
            // A wrong PIN leaves the request token in place, so the player can try again.
            if (oauth["oauth_token"] != requestToken_ || requestToken_.empty() || verifier != o_.pin) {
                res.status = 401;
                res.set_content("Invalid oauth_verifier parameter", "text/plain");
                return;
            }
            requestToken_.clear(); // a request token is good for one exchange
            // The serial is not raised here, so reqtoken1 leads to 100001-access1. The space in
            // the secret makes the client decode %20.
            accessToken_ = "100001-access" + std::to_string(serial_);
            accessSecret_ = "access secret " + std::to_string(serial_);
            res.set_content("oauth_token=" + accessToken_ + "&oauth_token_secret=" +
                                oauthEncode(accessSecret_) + "&user_id=100001&screen_name=grubbly_player",
                            "application/x-www-form-urlencoded");
        });
        // Retired: answered as the service answers an app that calls it today.
        http_.server.Post(
            "/1.1/statuses/update.json", [this](const httplib::Request&, httplib::Response& res) {
                // No signature is checked here, so these calls leave the signed and bad counters
                // alone.
                std::lock_guard<std::mutex> l(m_);
                ++retiredCalls_;
                res.status = 403;
                res.set_content(R"({"errors":[{"message":"You currently have access to a subset of the API )"
                                R"(v2 endpoints and limited v1.1 endpoints only.","code":453}]})",
                                "application/json");
            });
        http_.server.Post("/2/tweets", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard<std::mutex> l(m_);
            std::map<std::string, std::string> oauth;
            // The JSON body is not signed: req.params holds only the query here.
            if (!check(req, res, accessSecret_, oauth)) return;
            // Before any login both secret and token are empty, so a request signed with an empty
            // secret gets past the check and is stopped here.
            if (accessToken_.empty() || oauth["oauth_token"] != accessToken_) {
                res.status = 401;
                res.set_content(R"({"title":"Unauthorized","type":"about:blank","status":401,)"
                                R"("detail":"Unauthorized"})",
                                "application/json");
                return;
            }
            // With exceptions off, broken JSON gives a discarded value, which is_object() below
            // turns into a 400.
            const auto body = nlohmann::json::parse(req.body, nullptr, false);
            // Matching the start lets "application/json; charset=utf-8" through.
            const bool json = req.get_header_value("Content-Type").rfind("application/json", 0) == 0;
            if (!json || !body.is_object() || !body.contains("text") || !body["text"].is_string()) {
                res.status = 400;
                res.set_content(
                    R"({"title":"Invalid Request","detail":"One or more parameters to your )"
                    R"(request was invalid.","type":"https://api.x.com/2/problems/invalid-request"})",
                    "application/json");
                return;
            }
            if (refuseStatus_) {
                res.status = refuseStatus_;
                res.set_content(
                    R"({"title":"Forbidden","status":403,)"
                    R"("detail":"You are not allowed to create a Tweet with duplicate content."})",
                    "application/json");
                return;
            }
            const std::string text = body["text"].get<std::string>();
            // Kept before the id is built from the count, so the first post gets
            // 1800000000000000001. The id goes out as text because a reader that holds numbers as
            // doubles would round it.
            if (!replyOverride_.first) statuses_.push_back(text);
            res.status = replyOverride_.first ? replyOverride_.first : 201;
            res.set_content(
                replyOverride_.first
                    ? replyOverride_.second
                    : nlohmann::json{{"data",
                                      {{"id", std::to_string(1800000000000000000LL + statuses_.size())},
                                       {"text", text}}}}
                          .dump(),
                "application/json");
        });
    }

    Options o_;
    // Mutable so that the const getters can lock it.
    mutable std::mutex m_;
    // Grows for as long as the server lives, so a nonce stays refused even after its timestamp
    // window has passed.
    std::set<std::string> nonces_;
    std::string requestToken_, requestSecret_, accessToken_, accessSecret_;
    int serial_ = 0, refuseStatus_ = 0, badSignatures_ = 0, signed_ = 0, retiredCalls_ = 0;
    std::pair<int, std::string> replyOverride_{0, ""};
    std::vector<std::string> statuses_;
    std::map<std::string, std::string> lastOauth_;
    LoopbackHttp http_; // last: it stops (and joins the handlers) before the state they use goes
};

} // namespace fakes
