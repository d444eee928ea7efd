/*
 * Signs the player in to the microblog through a PIN exchange and posts statuses with the token
 * that comes out of it. tweet() opens a flow, onRequestToken() sends the player to the browser and
 * raises the panel, onPin() trades the PIN, and onAccessToken() fills access_, which send() then
 * signs with. While flow_ is set an authorisation is running, and its end goes through endFlow(),
 * which clears it before reporting. Outcomes known already inside tweet() or send() are put off
 * with later(); those from an HTTP answer or a panel button are reported directly.
 */
#include "services/microblog/MicroblogClient.hpp"

#include <algorithm>
#include <ctime>

#include <nlohmann/json.hpp>

#include "engine/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/net/HttpClient.hpp"
#include "engine/widgets/TextBox.hpp"

namespace svc {

namespace {

bool is2xx(long s) {
    return s >= 200 && s < 300;
}

// Accepts 1 to maxLen bytes, each from 33 to 126: "a b" fails at its space (32), and so does any
// byte of a multi-byte character.
bool plainAscii(const std::string& s, std::size_t maxLen) {
    if (s.empty() || s.size() > maxLen) return false;
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return c > ' ' && c < 127; });
}

} // namespace

MicroblogClient::MicroblogClient(eng::Engine& engine, MicroblogConfig config)
    : engine_(engine), engineAlive_(engine.lifetime()), cfg_(std::move(config)),
      transfers_(engine.sharedHttp()) {
    // An unusable or empty address leaves base_ empty, which tweet() and send() answer with a
    // failure. Trailing slashes go because paths are joined with their own "/", and the joined URL
    // is also the one signed.
    if (isUsableServiceUrl(cfg_.apiUrl)) {
        base_ = cfg_.apiUrl;
        while (!base_.empty() && base_.back() == '/')
            base_.pop_back();
    } else if (!cfg_.apiUrl.empty()) {
        eng::logWarn("microblog: the API address is not https (or http to this machine); posting is off");
    }
    access_.consumerKey = cfg_.consumerKey;
    access_.consumerSecret = cfg_.consumerSecret;
}

MicroblogClient::~MicroblogClient() {
    // The engine may be gone already: the panel is closed only while it is there; the transfers
    // cancel themselves.
    if (!flow_ || engineAlive_.expired()) return;
    if (flow_->pin.box) flow_->pin.box->blur();
    if (flow_->pin.panel) flow_->pin.panel->close();
}

// The pointer leads into flow_, so it must not be kept past the end of the authorisation.
const PinPanel* MicroblogClient::pinPanel() const {
    return flow_ && flow_->pin.panel && flow_->pin.panel->isOpen() ? &flow_->pin : nullptr;
}

// The body parameters are both signed and sent, so the two uses must stay identical or the
// signature won't match. extraOauth goes to the signer only, never into the body. Returns the
// transfer's number, which endFlow() needs for cancelling.
int MicroblogClient::signedPost(const std::string& path, const Params& body, const oauth1::Credentials& creds,
                                const Params& extraOauth,
                                std::function<void(const eng::HttpResponse&)> done) {
    eng::HttpRequest req;
    req.method = "POST";
    req.url = base_ + "/" + path;
    // The service checks the timestamp against its own clock: the real one, not the game's.
    const auto s = oauth1::sign("POST", req.url, body, creds, extraOauth, oauth1::makeNonce(),
                                std::to_string(static_cast<long long>(std::time(nullptr))));
    req.headers.emplace_back("Authorization", s.authorization);
    req.headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
    req.body = formEncode(body);
    req.timeoutMs = cfg_.timeoutMs;
    req.maxRedirects = 0; // a signed request is for this address only
    return transfers_.request(std::move(req), std::move(done));
}

void MicroblogClient::call(const std::function<void()>& f) {
    if (f) f();
}
void MicroblogClient::showBox() {
    auto d = delegate_; // a copy: the delegate may start the next tweet
    if (d.showTweetBox) d.showTweetBox(message_);
}
void MicroblogClient::success() {
    // Copied because a tweet() made from the callback replaces delegate_ while that callback is
    // still running.
    auto d = delegate_;
    call(d.twitterSuccess);
}
void MicroblogClient::cancelled() {
    auto d = delegate_;
    call(d.twitterCancel);
}
void MicroblogClient::failed() {
    auto d = delegate_;
    call(d.twitterFailed);
}

// The posted job can outlive the client, so it checks life_ first. The delegate is looked up when
// the job runs: if another tweet() comes in between, the newer delegate hears the report.
void MicroblogClient::later(void (MicroblogClient::*report)()) {
    std::weak_ptr<char> alive = life_;
    engine_.post([this, alive, report] {
        if (alive.lock()) (this->*report)();
    });
}

void MicroblogClient::tweet(MicroblogDelegate delegate, const std::string& message) {
    delegate_ = std::move(delegate);
    message_ = message;
    if (hasToken()) return later(&MicroblogClient::showBox);
    if (flow_) { // the authorisation under way reports to the new delegate
        flow_->message = message;
        return;
    }
    if (cfg_.consumerKey.empty() || cfg_.consumerSecret.empty() || base_.empty())
        return later(&MicroblogClient::failed);
    // Set before the request goes out: the transfer number is stored in it, and onRequestToken()
    // drops an answer that finds no flow.
    flow_.emplace();
    flow_->message = message;
    // No token exists yet, so this request is signed with the consumer pair alone.
    oauth1::Credentials consumer{cfg_.consumerKey, cfg_.consumerSecret, "", ""};
    flow_->transfer = signedPost("oauth/request_token", {}, consumer, {{"oauth_callback", "oob"}},
                                 [this](const eng::HttpResponse& r) { onRequestToken(r); });
}

void MicroblogClient::onRequestToken(const eng::HttpResponse& r) {
    if (!flow_) return;
    // Zero means nothing is running: endFlow() then has nothing to cancel, and onPin() accepts a
    // PIN.
    flow_->transfer = 0;
    if (r.isError || !is2xx(r.status)) return endFlow(&MicroblogClient::failed);
    const Params reply = parseForm(r.body);
    flow_->requestToken = formValue(reply, "oauth_token");
    flow_->requestSecret = formValue(reply, "oauth_token_secret");
    if (!plainAscii(flow_->requestToken, 512) || flow_->requestSecret.size() > 512 ||
        formValue(reply, "oauth_callback_confirmed") != "true")
        return endFlow(&MicroblogClient::failed);
    // The token check lets "&" and "=" through, so encoding keeps such a token in one piece within
    // the query.
    engine_.platform().openURL(base_ + "/oauth/authorize?oauth_token=" + percentEncode(flow_->requestToken));
    std::weak_ptr<char> alive = life_;
    flow_->pin = openPinPanel(
        engine_, cfg_.texts, cfg_.style,
        [this, alive](const std::string& pin) {
            if (alive.lock()) onPin(pin);
        },
        [this, alive] {
            if (alive.lock()) endFlow(&MicroblogClient::cancelled);
        });
}

void MicroblogClient::onPin(const std::string& pin) {
    if (!flow_ || flow_->transfer) return; // nothing typed yet, or already checking one
    if (pin.empty()) return;
    if (!plainAscii(pin, 64)) return endFlow(&MicroblogClient::failed);
    // Never enabled again, because either outcome of the check ends the flow and closes the panel.
    flow_->pin.panel->setButtonEnabled(flow_->pin.okButton, false);
    oauth1::Credentials withRequest{cfg_.consumerKey, cfg_.consumerSecret, flow_->requestToken,
                                    flow_->requestSecret};
    flow_->transfer = signedPost("oauth/access_token", {}, withRequest, {{"oauth_verifier", pin}},
                                 [this](const eng::HttpResponse& r) { onAccessToken(r); });
}

void MicroblogClient::onAccessToken(const eng::HttpResponse& r) {
    if (!flow_) return;
    flow_->transfer = 0;
    if (r.isError || !is2xx(r.status)) return endFlow(&MicroblogClient::failed); // a wrong PIN too
    const Params reply = parseForm(r.body);
    const std::string token = formValue(reply, "oauth_token"),
                      secret = formValue(reply, "oauth_token_secret");
    // Checked before access_ is touched, so a bad reply leaves hasToken() false.
    if (!plainAscii(token, 512) || secret.size() > 512) return endFlow(&MicroblogClient::failed);
    access_.token = token; // memory only: the next process authorises again
    access_.tokenSecret = secret;
    // Taken over before endFlow() destroys the flow, since showBox() reads message_.
    message_ = flow_->message;
    endFlow(&MicroblogClient::showBox);
}

void MicroblogClient::endFlow(void (MicroblogClient::*report)()) {
    if (!flow_) return;
    // Moved out and reset first, so a nested endFlow() returns at once and the report may start a
    // new flow through tweet().
    Flow f = std::move(*flow_);
    flow_.reset();
    if (f.transfer) transfers_.cancel(f.transfer);
    if (f.pin.box) f.pin.box->blur();
    if (f.pin.panel) f.pin.panel->close();
    if (report) (this->*report)();
}

void MicroblogClient::send(const std::string& text) {
    if (!hasToken() || base_.empty()) return later(&MicroblogClient::failed);
    eng::HttpRequest req;
    req.method = "POST";
    req.url = base_ + "/2/tweets";
    // A JSON body is no part of the signature base: only the oauth_ parameters are signed.
    const auto s = oauth1::sign("POST", req.url, {}, access_, {}, oauth1::makeNonce(),
                                std::to_string(static_cast<long long>(std::time(nullptr))));
    req.headers.emplace_back("Authorization", s.authorization);
    req.headers.emplace_back("Content-Type", "application/json");
    // With the replace handler, invalid UTF-8 in the text becomes U+FFFD instead of making dump()
    // throw.
    req.body = nlohmann::json{{"text", text}}.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    req.timeoutMs = cfg_.timeoutMs;
    req.maxRedirects = 0; // a signed request is for this address only
    transfers_.request(std::move(req), [this](const eng::HttpResponse& r) {
        // A 200 answer without a post id falls through and is logged as "HTTP 200". Only a 401
        // drops the token; after a 503, say, the next send() still uses it.
        if (!r.isError && is2xx(r.status) && isPostedStatus(r.body)) return success();
        if (r.status == 401) { // the token was revoked: authorise again next time
            access_.token.clear();
            access_.tokenSecret.clear();
        }
        eng::logWarn("microblog: the status was not posted (" +
                     (r.isError ? r.errorMessage : "HTTP " + std::to_string(r.status)) + ")");
        failed();
    });
}

bool MicroblogClient::isPostedStatus(const std::string& body) {
    // Parsing without exceptions gives a discarded value for malformed text, which the object
    // check turns away.
    const auto j = nlohmann::json::parse(body, nullptr, false);
    if (!j.is_object()) return false;
    const auto data = j.find("data");
    if (data == j.end() || !data->is_object()) return false;
    const auto id = data->find("id");
    if (id == data->end()) return false;
    // "17" and 17 both pass as ids; an empty string, -1 and null don't.
    return (id->is_string() && !id->get_ref<const std::string&>().empty()) || id->is_number_unsigned();
}

} // namespace svc
