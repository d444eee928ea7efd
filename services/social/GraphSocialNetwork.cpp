/*
 * Signs the player in through the network's device login, keeps the access token, and sends graph
 * requests and photo downloads with it. A sign-in lives in flow_: startFlow asks for a code,
 * onDeviceCode shows the panel, then schedulePoll, poll and onPollAnswer repeat until endFlow
 * closes everything and reports the outcome. An empty token_ means signed out, and an empty base_
 * means the configured address was not usable, so nothing is sent. Callbacks given to the engine
 * or the panel hold a weak copy of life_ and do nothing once the object is gone; HTTP completions
 * are dropped by transfers_ instead.
 */
#include "services/social/GraphSocialNetwork.hpp"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/Engine.hpp"
#include "engine/assets/ImageProbe.hpp"
#include "engine/core/Log.hpp"
#include "engine/net/HttpClient.hpp"
#include "services/social/GraphReplies.hpp"

namespace svc {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The network's answers to a device-login poll (error_subcode).
constexpr long long kPending = 1349174;  // not confirmed yet: keep waiting
constexpr long long kSlowDown = 1349172; // polled too often: wait longer
// 1349152 (the code expired) and every other error end the sign-in.

constexpr double kMaxIntervalMs = 60000;

bool is2xx(long s) {
    return s >= 200 && s < 300;
}

// Printable ASCII without blanks, at most maxLen bytes: what a code or an address from the
// network must be before it is shown, sent back or opened.
bool plainAscii(const std::string& s, std::size_t maxLen) {
    if (s.empty() || s.size() > maxLen) return false;
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return c > ' ' && c < 127; });
}

// A missing field and one of another type both read as empty, which the callers then reject or
// replace.
std::string stringField(const json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The fallback also covers numbers sent as text. The result is not range-checked, so callers clamp
// it before using it as a time.
double numberField(const json& j, const char* key, double fallback) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number()) return fallback;
    const double v = it->get<double>();
    return std::isfinite(v) ? v : fallback;
}

} // namespace

// Accepts a relative path with an optional query, such as "me/friends?limit=5". A '%' is refused
// before the '?', so an encoded dot or slash cannot slip past the segment check below.
bool GraphSocialNetwork::isPlainGraphPath(const std::string& path) {
    if (path.empty() || path.size() > 2048) return false;
    const std::size_t q = path.find('?');
    const std::string part = path.substr(0, q);
    if (part.empty() || part.front() == '/' || part.find("//") != std::string::npos) return false;
    for (const unsigned char c : part) {
        const bool ok = std::isalnum(c) || c == '_' || c == '-' || c == '.' || c == '/' || c == '~';
        if (!ok) return false;
    }
    // No "." or ".." segment: the request stays under the graph address.
    std::size_t start = 0;
    // Runs once more when part ends in '/', giving an empty last segment, which is allowed; empty
    // segments in the middle were already refused as "//".
    while (start <= part.size()) {
        std::size_t slash = part.find('/', start);
        if (slash == std::string::npos) slash = part.size();
        const std::string seg = part.substr(start, slash - start);
        if (seg == "." || seg == "..") return false;
        start = slash + 1;
    }
    if (q == std::string::npos) return true;
    const std::string query = path.substr(q + 1);
    // '#' would start a fragment, and the parameters that send() appends after this query would
    // then not reach the server.
    return std::all_of(query.begin(), query.end(),
                       [](unsigned char c) { return c > ' ' && c < 127 && c != '#'; });
}

GraphSocialNetwork::GraphSocialNetwork(eng::Engine& engine, GraphConfig config)
    : engine_(engine), engineAlive_(engine.lifetime()), cfg_(std::move(config)), tokenFile_(cfg_.tokenFile),
      transfers_(engine.sharedHttp()) {
    if (isUsableServiceUrl(cfg_.graphUrl)) {
        base_ = cfg_.graphUrl;
        while (!base_.empty() && base_.back() == '/')
            base_.pop_back();
        const std::size_t hostStart = base_.find("://") + 3;
        origin_ = base_.substr(0, base_.find('/', hostStart));
    } else if (!cfg_.graphUrl.empty()) {
        // Not the address itself: configuration stays out of the log.
        eng::logWarn(
            "social network: the graph address is not https (or http to this machine); sign-in is off");
    }
    // A missing or unreadable file gives an empty token, which is the signed-out state.
    token_ = tokenFile_.load().value_or(std::string());
}

GraphSocialNetwork::~GraphSocialNetwork() {
    // The engine may be gone already (the game's session outlives it): the panel is closed only
    // while it is there; the transfers cancel themselves.
    if (!flow_) return;
    if (flow_->timer) flow_->timer->cancel();
    if (flow_->panel && !engineAlive_.expired()) flow_->panel->close();
}

// Null when no sign-in runs, while the code is still being fetched, and after the panel has
// closed.
std::shared_ptr<ServicePanel> GraphSocialNetwork::loginPanel() const {
    return flow_ && flow_->panel && flow_->panel->isOpen() ? flow_->panel : nullptr;
}

std::string GraphSocialNetwork::urlFor(const std::string& path) const {
    return base_ + "/" + path;
}

// Parameters go in the body for POST and in the query for the other methods: "me?fields=id" gets
// '&' before them, a plain "me" gets '?'. A non-empty root replaces base_, so requestPage can
// reach a path outside the configured one. The callbacks may capture this without a life_ check,
// since transfers_ does not run them after it is destroyed.
int GraphSocialNetwork::send(const std::string& method, const std::string& path, const Params& params,
                             std::function<void(const eng::HttpResponse&)> done, const std::string& root) {
    eng::HttpRequest req;
    req.method = method;
    req.url = (root.empty() ? base_ : root) + "/" + path;
    req.timeoutMs = cfg_.timeoutMs;
    req.maxResponseBytes = cfg_.maxReplyBytes;
    req.maxRedirects = 0; // answers are JSON from the graph itself; a token never follows a redirect
    const std::string form = formEncode(params);
    if (method == "POST") {
        req.body = form;
        req.headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
    } else if (!form.empty()) {
        req.url += (path.find('?') == std::string::npos ? "?" : "&") + form;
    }
    return transfers_.request(std::move(req), std::move(done));
}

void GraphSocialNetwork::emit(const SocialEvent& e) {
    if (auto l = listener_) l(e); // a copy: the listener may sign in again and replace itself
}

// Used for answers known at once, so the listener hears them on a later frame and not from inside
// the call that caused them.
void GraphSocialNetwork::emitLater(SocialEvent e) {
    std::weak_ptr<char> alive = life_;
    engine_.post([this, alive, e = std::move(e)] {
        if (alive.lock()) emit(e);
    });
}

void GraphSocialNetwork::answerRequestLater(bool isError, std::string body) {
    SocialEvent e;
    e.type = "request";
    e.isError = isError;
    e.response = std::move(body);
    emitLater(std::move(e));
}

// Clears memory and file together; a token left in the file would be loaded again by the next
// instance.
void GraphSocialNetwork::forgetToken() {
    token_.clear();
    tokenFile_.clear();
}

// --- Sign-in ------------------------------------------------------------------------------------

void GraphSocialNetwork::login(const std::string& appId, SocialListener listener,
                               const std::vector<std::string>& permissions) {
    listener_ = std::move(listener);
    // A held token is reported as signed in without asking the network. Whether it still works
    // shows at the first request, and sendGraph drops it if it does not.
    if (!token_.empty()) {
        emitLater({"session", "login"});
        return;
    }
    startFlow(appId, permissions);
}

void GraphSocialNetwork::loginAgain(const std::string& appId, SocialListener listener,
                                    const std::vector<std::string>& permissions) {
    listener_ = std::move(listener);
    startFlow(appId, permissions); // the held token stays until a new one arrives
}

void GraphSocialNetwork::startFlow(const std::string& appId, const std::vector<std::string>& permissions) {
    if (flow_) return; // the sign-in under way reports to the new listener
    // The outcome goes through emitLater because flow_ does not exist yet, and endFlow() would
    // report nothing without it.
    if (appId.empty() || cfg_.clientToken.empty() || base_.empty()) {
        emitLater({"session", "loginFailed"});
        return;
    }
    // The permissions are joined with commas: "email" and "user_friends" give
    // "email,user_friends". An empty list sends an empty scope.
    std::string scope;
    for (const auto& p : permissions)
        scope += (scope.empty() ? "" : ",") + p;
    flow_.emplace();
    // Both device-login calls authenticate as the app with this value, not with the player's
    // token, which may still be held during loginAgain().
    flow_->appAccess = appId + "|" + cfg_.clientToken;
    flow_->transfer = send("POST", "device/login", {{"access_token", flow_->appAccess}, {"scope", scope}},
                           [this](const eng::HttpResponse& r) { onDeviceCode(r); });
}

void GraphSocialNetwork::onDeviceCode(const eng::HttpResponse& r) {
    if (!flow_) return;
    // The request is finished, so endFlow() must not try to cancel its id.
    flow_->transfer = 0;
    // A failed transfer or a status outside 200 to 299 becomes a null value, so the object test
    // below handles it together with unreadable JSON.
    const json j = r.isError || !is2xx(r.status) ? json() : json::parse(r.body, nullptr, false);
    if (!j.is_object() || j.contains("error")) return endFlow("loginFailed");
    // This reference dies when endFlow() resets flow_, so each failure path returns straight after
    // calling it.
    Flow& f = *flow_;
    f.code = stringField(j, "code");
    f.userCode = stringField(j, "user_code");
    f.address = stringField(j, "verification_uri");
    if (!plainAscii(f.code, 1024) || !plainAscii(f.userCode, 32)) return endFlow("loginFailed");
    // Shown and opened in the browser, nothing sent to it: any web address will do.
    const bool web = f.address.rfind("https://", 0) == 0 || f.address.rfind("http://", 0) == 0;
    if (!web || !plainAscii(f.address, 512)) f.address = "https://www.facebook.com/device";
    // The reply counts in seconds, the flow in milliseconds: a missing interval gives 5000, 0 is
    // raised to 1000 and 90 is cut to 60000. The lower bound keeps a zero or negative value from
    // causing constant polling.
    f.intervalMs = std::clamp(numberField(j, "interval", 5), 1.0, kMaxIntervalMs / 1000) * 1000;
    // The lifetime falls back to 420 s and is held between 10 s and one hour, so a wild value can
    // neither end the sign-in at once nor keep it polling for days.
    const double expiresMs = std::clamp(numberField(j, "expires_in", 420), 10.0, 3600.0) * 1000;
    f.deadlineMs = engine_.clock().now() + expiresMs;

    // The buttons can be pressed after the sign-in or this object has ended, so openPage checks
    // both life_ and flow_; endFlow() makes the second check for cancel.
    std::weak_ptr<char> alive = life_;
    auto openPage = [this, alive] {
        if (alive.lock() && flow_) engine_.platform().openURL(flow_->address);
    };
    auto cancel = [this, alive] {
        if (alive.lock()) endFlow("loginCancelled");
    };
    // The panel must be stored before polling starts, because poll() takes a missing panel as a
    // cancelled sign-in.
    f.panel = openDeviceLoginPanel(engine_, cfg_.texts, cfg_.style, f.userCode, f.address, openPage, cancel);
    schedulePoll();
}

// Arms one wait. It is called after the device code arrives and again after a "pending" or "slow
// down" answer, never while a poll is in flight, so a slow network cannot pile up requests.
void GraphSocialNetwork::schedulePoll() {
    if (!flow_) return;
    std::weak_ptr<char> alive = life_;
    flow_->timer =
        engine_.timers().performWithDelay(flow_->intervalMs, [this, alive](const eng::TimerEvent&) {
            if (alive.lock()) poll();
        });
}

void GraphSocialNetwork::poll() {
    if (!flow_) return;
    if (!flow_->panel || !flow_->panel->isOpen()) return endFlow("loginCancelled"); // the panel went
    // The deadline is checked before sending, so a poll already on its way when the time runs out
    // may still complete the sign-in.
    if (engine_.clock().now() >= flow_->deadlineMs) return endFlow("loginFailed");
    flow_->transfer =
        send("POST", "device/login_status", {{"access_token", flow_->appAccess}, {"code", flow_->code}},
             [this](const eng::HttpResponse& r) { onPollAnswer(r); });
}

void GraphSocialNetwork::onPollAnswer(const eng::HttpResponse& r) {
    if (!flow_) return;
    flow_->transfer = 0;
    // Checked again because the panel may have closed while the request was running; a token that
    // arrives after that is not taken.
    if (!flow_->panel || !flow_->panel->isOpen()) return endFlow("loginCancelled");
    if (r.isError) return endFlow("loginFailed");
    const json j = json::parse(r.body, nullptr, false);
    if (is2xx(r.status) && j.is_object() && !j.contains("error")) {
        const std::string token = stringField(j, "access_token");
        // The token is tested before it replaces token_, so an unusable answer during loginAgain()
        // leaves the old token in place.
        if (!TokenFile::isStorable(token)) return endFlow("loginFailed");
        token_ = token;
        // An empty path means no file is configured, which is no cause for a warning. If saving
        // fails, the token still serves from memory until this object goes.
        if (!tokenFile_.path().empty() && !tokenFile_.save(token_))
            eng::logWarn("social network: signed in for this run only");
        return endFlow("login");
    }
    // The body decides here, whatever the HTTP status: "pending" and "slow down" arrive as error
    // objects and are told apart by their subcode.
    const GraphError e = graphError(r.body);
    if (e.subcode == kPending) return schedulePoll();
    if (e.subcode == kSlowDown) {
        // Each such answer adds five seconds for the rest of this sign-in, 5000 to 10000 to 15000,
        // up to kMaxIntervalMs.
        flow_->intervalMs = std::min(flow_->intervalMs + 5000, kMaxIntervalMs);
        return schedulePoll();
    }
    endFlow("loginFailed");
}

// The single exit of a sign-in. A null phase ends it without telling the listener, as the sign-out
// calls need.
void GraphSocialNetwork::endFlow(const char* phase) {
    if (!flow_) return;
    // The flow is moved out and reset before anything is closed or reported. A callback that comes
    // back into endFlow() then finds nothing to end, and a listener that signs in again from the
    // event gets a fresh flow, which is why emit() comes last.
    Flow f = std::move(*flow_);
    flow_.reset();
    if (f.transfer) transfers_.cancel(f.transfer);
    if (f.timer) f.timer->cancel();
    if (f.panel) f.panel->close();
    if (phase) emit({"session", phase});
}

// Works on this device alone: the network is not told, and a sign-in under way ends without an
// event. revokeAndLogout() is the variant that also withdraws the permissions.
void GraphSocialNetwork::logout() {
    endFlow(nullptr);
    forgetToken();
}

void GraphSocialNetwork::revokeAndLogout(std::function<void(bool revoked)> done) {
    endFlow(nullptr);
    // Copied first, because forgetToken() clears the member and the request below still needs it.
    const std::string token = token_;
    forgetToken(); // gone from the device now, whatever the network says
    std::weak_ptr<char> alive = life_;
    if (token.empty() || base_.empty()) {
        engine_.post([alive, done] {
            if (alive.lock() && done) done(false);
        });
        return;
    }
    send("DELETE", "me/permissions", {{"access_token", token}}, [done](const eng::HttpResponse& r) {
        const json j = json::parse(r.body, nullptr, false);
        const auto success = j.is_object() ? j.find("success") : j.end();
        // A good status with a JSON object and no "success" member counts as confirmed; an
        // explicit false does not. The is_object() test must come before success is compared or
        // read, as the iterator means nothing for other values.
        const bool confirmed = !r.isError && is2xx(r.status) && j.is_object() && !j.contains("error") &&
                               (success == j.end() || *success == true);
        if (!confirmed) {
            const GraphError e = graphError(r.body);
            eng::logWarn("social network: the network did not confirm the revocation (" +
                         (r.isError ? r.errorMessage : "HTTP " + std::to_string(r.status)) +
                         (e.present ? ", error " + std::to_string(e.code) : std::string()) +
                         "); signed out on this device all the same");
        }
        if (done) done(confirmed);
    });
}

// --- Graph requests -----------------------------------------------------------------------------

void GraphSocialNetwork::request(const std::string& path, const std::string& method, const Params& params) {
    // The method is accepted in any case ("get" becomes "GET") and compared in upper case from
    // here on, which send() relies on to recognise POST.
    std::string m = method;
    std::transform(m.begin(), m.end(), m.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    // Local refusals use the same JSON shape as the network's errors, so the listener can read
    // both the same way.
    if (token_.empty()) return answerRequestLater(true, R"({"error":{"message":"not signed in"}})");
    if (base_.empty() || !isPlainGraphPath(path) || (m != "GET" && m != "POST" && m != "DELETE"))
        return answerRequestLater(true, R"({"error":{"message":"bad request"}})");
    sendGraph(m, path, params);
}

void GraphSocialNetwork::requestPage(const std::string& nextAddress) {
    if (token_.empty()) return answerRequestLater(true, R"({"error":{"message":"not signed in"}})");
    // Only on the graph's own host (scheme, host and port as configured, compared without case):
    // the next page must not take the token anywhere else. Its path may name another version.
    const std::string prefix = origin_ + "/";
    auto lower = [](std::string v) {
        std::transform(v.begin(), v.end(), v.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return v;
    };
    // The slash at the end of prefix makes the host name end there: without it, "host" would also
    // match the start of "hostile". An address with nothing after that slash is refused too.
    if (base_.empty() || nextAddress.size() <= prefix.size() ||
        lower(nextAddress.substr(0, prefix.size())) != lower(prefix))
        return answerRequestLater(true, R"({"error":{"message":"bad request"}})");
    const std::string rest = nextAddress.substr(prefix.size());
    if (!isPlainGraphPath(rest)) return answerRequestLater(true, R"({"error":{"message":"bad request"}})");
    const std::size_t q = rest.find('?');
    // With "v2/me/friends?after=abc&access_token=old" after the prefix, the path is
    // "v2/me/friends" and both parameters are decoded. sendGraph() then swaps the token for the
    // held one, and send() encodes the rest again.
    sendGraph("GET", rest.substr(0, q), q == std::string::npos ? Params{} : parseForm(rest.substr(q + 1)),
              origin_);
}

void GraphSocialNetwork::sendGraph(const std::string& method, const std::string& path, const Params& params,
                                   const std::string& root) {
    Params p;
    // A token among the parameters is dropped, so the one held here is not sent beside a second,
    // possibly stale one.
    for (const auto& kv : params)
        if (kv.first != "access_token") p.push_back(kv);
    p.emplace_back("access_token", token_);
    send(
        method, path, p,
        [this](const eng::HttpResponse& r) {
            const GraphError e = graphError(r.body);
            // Done before the event goes out: a listener that calls login() from it then starts a
            // real sign-in and is not told that the dead token is still good.
            if (isInvalidTokenError(e)) forgetToken(); // the next sign-in asks the player again
            SocialEvent ev;
            ev.type = "request";
            // A 200 reply that carries an "error" member is a failure too. The body is handed on
            // unchanged in either case.
            ev.isError = r.isError || !is2xx(r.status) || e.present;
            ev.response = r.body;
            emit(ev);
        },
        root);
}

void GraphSocialNetwork::downloadPhoto(const std::string& path, const std::string& destPath,
                                       PhotoCallback done) {
    std::weak_ptr<char> alive = life_;
    // No token is required here, unlike request(). A refused call still runs done on a later
    // frame, with a default result, which stands for failure.
    if (base_.empty() || !isPlainGraphPath(path) || destPath.empty()) {
        engine_.post([alive, done] {
            if (alive.lock() && done) done(PhotoResult{});
        });
        return;
    }
    eng::HttpRequest req;
    req.url = urlFor(path);
    if (!token_.empty())
        req.url += (path.find('?') == std::string::npos ? "?" : "&") + formEncode({{"access_token", token_}});
    req.timeoutMs = cfg_.timeoutMs;
    req.maxResponseBytes = cfg_.maxPhotoBytes;
    // Checked under a name of its own; only a real picture takes the name the game looks for.
    const std::string incoming = destPath + ".incoming" + std::to_string(++photoSerial_);
    // The serial number keeps two downloads for the same destination apart: "a.png" first arrives
    // as "a.png.incoming1", then as "a.png.incoming2".
    transfers_.download(std::move(req), incoming, [incoming, destPath, done](const eng::HttpResponse& r) {
        PhotoResult res;
        std::error_code ec;
        if (!r.isError && eng::isAcceptableOutsideImage(incoming)) {
            // The error-code form does not throw, so a failed rename leaves res as an error and
            // the temporary file is removed below.
            fs::rename(incoming, destPath, ec);
            if (!ec) {
                res.isError = false;
                res.filename = destPath;
            }
        }
        if (res.isError) fs::remove(incoming, ec);
        if (done) done(res);
    });
}

} // namespace svc
