/*
 * Queues named events in memory, mirrors them to a JSON file and posts them in batches from the
 * front of the queue. logEvent() appends and saves, update() decides when a batch is due, and
 * send() posts a copy whose answer either removes those events or starts a wait. dueAtMs_ and
 * retryAtMs_ carry the timing between these steps, and inFlight_ holds back a second batch. Events
 * logged before init() are queued but not sent until it has run.
 */
#include "services/QueuedAnalytics.hpp"

#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/Log.hpp"
#include "engine/platform/Files.hpp"
#include "services/LocalTime.hpp"
#include "services/net/UrlEncoding.hpp"

namespace svc {

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

constexpr std::uintmax_t kMaxFileBytes = 1u << 20; // far above maxQueued events; more is not ours

// Each inner pair starts with a string, which makes nlohmann build an object here instead of an
// array of arrays.
json toJson(const AnalyticsEvent& e) {
    return {{"id", e.id}, {"name", e.name}, {"time", e.time}};
}

std::string dump(const json& j) {
    // Replace rather than throw on bytes that are not UTF-8.
    return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

// False for a missing key as well as a wrong type, so load() can call get<std::string>() without a
// throw.
bool isString(const json& o, const char* key) {
    auto it = o.find(key);
    return it != o.end() && it->is_string();
}

} // namespace

QueuedAnalytics::QueuedAnalytics(eng::HttpClient& http, AnalyticsConfig config,
                                 std::function<std::int64_t()> now)
    : http_(http), config_(std::move(config)), now_(std::move(now)), retryDelayMs_(config_.retryDelayMs) {
    std::random_device rd;
    ids_.seed((static_cast<std::uint64_t>(rd()) << 32) ^ rd());
    if (!config_.collectorUrl.empty() && !isUsableServiceUrl(config_.collectorUrl)) {
        // The key would travel in the clear; the address itself stays out of the log.
        eng::logWarn("analytics: ANALYTICS_URL is not https (or http to this machine); events are not kept");
        // An empty address makes active() false, which stops both logEvent() and update().
        config_.collectorUrl.clear();
    }
    if (!config_.sendingAllowed)
        eng::logInfo("analytics: debug build; no event leaves the device");
    else if (config_.collectorUrl.empty())
        eng::logInfo("analytics: no collector address; events are not kept");
    else
        load();
}

// The HTTP client may still hold the answer's callback; with the flag down or gone, the callback
// returns before it touches this object.
QueuedAnalytics::~QueuedAnalytics() {
    *alive_ = false;
    detach();
}

void QueuedAnalytics::init(const std::string& key) {
    key_ = key;
    initialised_ = true;
    // Zero counts as already due, so the next update() sends without waiting out flushDelayMs.
    if (!queue_.empty()) dueAtMs_ = 0; // what an earlier run left goes first
}

void QueuedAnalytics::logEvent(const std::string& name) {
    if (!active()) return;
    static const char* hex = "0123456789abcdef";
    std::string id;
    // 64 bits give 16 digits, lowest four bits first: a value ending in 0x2f starts the id with
    // "f2".
    std::uint64_t bits = ids_();
    for (int i = 0; i < 16; ++i, bits >>= 4)
        id += hex[bits & 15];
    queue_.push_back({std::move(id), name, localTimeText(now_ ? now_() : 0)});
    // This may drop events of the batch in flight, since they stay in the queue until the answer.
    if (queue_.size() > config_.maxQueued)
        queue_.erase(queue_.begin(), queue_.begin() + static_cast<long>(queue_.size() - config_.maxQueued));
    save();
    // A full batch goes at once, unless the collector is being given time: a long queue is no
    // reason to knock again sooner.
    if (queue_.size() >= config_.batchSize && !retryAtMs_) dueAtMs_ = 0;
}

void QueuedAnalytics::update(double nowMs) {
    // Stored before any early return, because the answer's callback has no clock and counts its
    // retry wait from this value.
    lastNowMs_ = nowMs;
    if (!active() || !initialised_ || inFlight_ || queue_.empty()) return;
    if (retryAtMs_ && nowMs < *retryAtMs_) return;
    // The wait runs from the first update that sees events, and later ones do not extend it: three
    // events seen at 1000 go at 6000 with the default delay.
    if (!dueAtMs_) dueAtMs_ = nowMs + (queue_.size() >= config_.batchSize ? 0 : config_.flushDelayMs);
    if (nowMs >= *dueAtMs_) send();
}

std::string QueuedAnalytics::batchBody(const std::string& key, const std::string& platform,
                                       const std::vector<AnalyticsEvent>& events) {
    json list = json::array();
    for (const auto& e : events)
        list.push_back(toJson(e));
    return dump(json{{"key", key}, {"platform", platform}, {"events", std::move(list)}});
}

void QueuedAnalytics::send() {
    const std::size_t n = std::min(config_.batchSize, queue_.size());
    std::vector<AnalyticsEvent> batch(queue_.begin(), queue_.begin() + static_cast<long>(n));
    eng::HttpRequest req;
    req.method = "POST";
    req.url = config_.collectorUrl;
    req.headers = {{"Content-Type", "application/json"}};
    req.body = batchBody(key_, config_.platform, batch);
    req.timeoutMs = config_.requestTimeoutMs;
    req.maxResponseBytes = 64 * 1024; // the answer is not read
    // Ids are remembered instead of a count, as the queue's front can shift before the answer
    // comes.
    std::set<std::string> ids;
    for (const auto& e : batch)
        ids.insert(e.id);
    // Both are set before the request, so even an answer given inside request() would not be
    // overwritten.
    inFlight_ = true;
    dueAtMs_.reset();
    std::weak_ptr<bool> alive = alive_;
    http_.request(std::move(req), [this, alive, ids = std::move(ids)](const eng::HttpResponse& r) {
        auto a = alive.lock();
        if (!a || !*a) return;
        inFlight_ = false;
        const bool accepted = !r.isError && r.status >= 200 && r.status < 300;
        // 408 and 429 ask for another try, so they join transport errors, 3xx and 5xx in the retry
        // path below.
        const bool refused =
            !r.isError && r.status >= 400 && r.status < 500 && r.status != 408 && r.status != 429;
        if (accepted || refused) {
            std::erase_if(queue_, [&](const AnalyticsEvent& e) { return ids.count(e.id) > 0; });
            save();
            retryDelayMs_ = config_.retryDelayMs;
            retryAtMs_.reset();
            if (refused)
                eng::logWarn("analytics: the collector refused a batch of " + std::to_string(ids.size()) +
                             " events (HTTP " + std::to_string(r.status) + "); dropped");
            return; // the next update schedules what is left
        }
        eng::logInfo("analytics: a batch of " + std::to_string(ids.size()) + " events was not sent (" +
                     (r.isError ? r.errorMessage : "HTTP " + std::to_string(r.status)) + "); kept for later");
        // With the defaults the waits run 30, 60, 120, 240, 480 and then 600 seconds, until a
        // batch is settled.
        retryAtMs_ = lastNowMs_ + retryDelayMs_;
        // Due at the same moment, so flushDelayMs is not added on top of the wait.
        dueAtMs_ = retryAtMs_;
        retryDelayMs_ = std::min(retryDelayMs_ * 2, config_.maxRetryDelayMs);
    });
}

void QueuedAnalytics::load() {
    if (config_.queueFile.empty()) return;
    const eng::FileRead file = eng::readRegularFile(config_.queueFile.string(), {.maxBytes = kMaxFileBytes});
    if (file.status == eng::FileRead::Status::Missing) return;
    json j;
    // Without exceptions, bad JSON yields a discarded value, which is no object and so ends in the
    // fresh start below.
    if (file.ok()) j = json::parse(file.bytes, nullptr, false);
    // Points into j, which must stay alive and unchanged through the loop below.
    const json* events = nullptr;
    if (j.is_object()) {
        auto it = j.find("events");
        if (it != j.end() && it->is_array()) events = &*it;
    }
    if (!events) {
        eng::logWarn("analytics: the queue file " + (file.ok() ? std::string("holds no queue") : file.error) +
                     "; starting afresh");
        queue_.clear();
        save();
        return;
    }
    // A malformed entry is skipped alone; the others keep their order.
    for (const auto& e : *events)
        if (e.is_object() && isString(e, "id") && isString(e, "name") && isString(e, "time"))
            queue_.push_back(
                {e["id"].get<std::string>(), e["name"].get<std::string>(), e["time"].get<std::string>()});
    if (queue_.size() > config_.maxQueued)
        queue_.erase(queue_.begin(), queue_.begin() + static_cast<long>(queue_.size() - config_.maxQueued));
}

void QueuedAnalytics::save() const {
    if (config_.queueFile.empty()) return;
    json list = json::array();
    for (const auto& e : queue_)
        list.push_back(toJson(e));
    // load() does not look at the version, only at the events.
    const std::string text = dump(json{{"version", 1}, {"events", std::move(list)}});
    // Written beside and renamed over, so a kill mid-write leaves the old queue, not half a file.
    std::error_code ec;
    fs::create_directories(config_.queueFile.parent_path(), ec);
    std::string why;
    if (!eng::writeFileAtomically(config_.queueFile.string(), text, why))
        eng::logWarn("analytics: cannot write the queue file (" + why + "); events are kept in memory only");
}

} // namespace svc
