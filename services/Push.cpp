/*
 * Passes push events to one listener and posts the device's token to the push service as JSON.
 * PushEvents queues events until a listener is set, then replays them in arrival order.
 * HttpPushRegistration checks its address and token, builds the request with the current time-zone
 * offset and logs how it ended.
 */
#include "services/Push.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/Log.hpp"
#include "services/LocalTime.hpp"
#include "services/net/UrlEncoding.hpp"

namespace svc {

void PushEvents::listen(Listener listener) {
    listener_ = std::move(listener);
    std::vector<PushEvent> waiting;
    // The queue is emptied before the replay, so a deliver() made from inside the listener can't
    // change the vector being looped over.
    waiting.swap(waiting_);
    for (const auto& e : waiting)
        if (listener_) listener_(e);
}

void PushEvents::deliver(const PushEvent& event) {
    if (listener_)
        listener_(event);
    else
        waiting_.push_back(event);
}

// The client is held by reference and must outlive this object; the config is kept by value.
HttpPushRegistration::HttpPushRegistration(eng::HttpClient& http, PushConfig config,
                                           std::function<std::int64_t()> now)
    : http_(http), config_(std::move(config)), now_(std::move(now)) {}

eng::HttpRequest HttpPushRegistration::makeRequest(const PushConfig& c, const std::string& token, int tz) {
    std::string base = c.serviceUrl;
    // Strips every trailing slash, so the path appended below is joined by exactly one.
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    const nlohmann::json body = {{"request",
                                  {{"application", c.application},
                                   {"device_id", token},
                                   {"language", "en"},
                                   {"hw_id", c.hwId},
                                   {"timezone", tz},
                                   {"device_type", 1}}}};
    eng::HttpRequest req;
    req.method = "POST";
    req.url = base + "/json/1.1/registerDevice";
    req.headers = {{"Content-Type", "application/json"}, {"Accept-Language", "en-US"}};
    // With the replace handler, invalid UTF-8 in a token or id becomes a replacement character;
    // the default handler would throw here.
    req.body = body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    req.maxResponseBytes = 64 * 1024; // only its status matters
    return req;
}

void HttpPushRegistration::registerDevice(const std::string& token) {
    if (config_.serviceUrl.empty()) {
        eng::logInfo("push: no service address (PUSH_URL); the device is not registered");
        return;
    }
    if (!isUsableServiceUrl(config_.serviceUrl)) {
        // The token would travel in the clear; the address itself stays out of the log.
        eng::logWarn("Notification registration failed (PUSH_URL is not https, or http to this machine)");
        return;
    }
    if (token.empty()) {
        eng::logWarn("Notification registration failed (no push token)");
        return;
    }
    // With no clock given, the offset is the one in force at the epoch.
    const int tz = localUtcOffset(now_ ? now_() : 0);
    // The answer is only logged, so the callback needs nothing of this object.
    http_.request(makeRequest(config_, token, tz), [](const eng::HttpResponse& r) {
        // A redirect or other status outside 200-299 counts as failed: 404 without isError logs
        // "HTTP 404".
        if (!r.isError && r.status >= 200 && r.status < 300)
            eng::logInfo("push: device registered (HTTP " + std::to_string(r.status) + ")");
        else
            eng::logWarn("Notification registration failed (" +
                         (r.isError ? r.errorMessage : "HTTP " + std::to_string(r.status)) + ")");
    });
}

} // namespace svc
