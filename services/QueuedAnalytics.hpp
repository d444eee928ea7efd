#pragma once
// The analytics sink: named events, queued in memory and in a small file in the caches folder,
// sent in batches to the collector the keys record names (ANALYTICS_URL). The README's "Analytics
// events" section gives the wire format.
//
// - Nothing leaves the device in a debug build (sendingAllowed false) or without an address; then
//   nothing is kept either.
// - The queue is bounded (maxQueued): past it the oldest events go. A file that cannot be read is
//   started afresh.
// - One batch at a time, in the order the events were logged. A batch leaves the queue only once
//   the collector has answered 2xx, so it is never sent again after that; a failed send keeps it
//   and tries again later (retryDelayMs, doubling up to maxRetryDelayMs), however many events wait
//   meanwhile; a suspend's flushSoon() waits for it too. A collector's "no" (a
//   4xx other than 408 and 429) drops the batch, which would otherwise block the queue for good.
// - Delivery is at least once: a process killed between the collector's answer and the rewrite of
//   the file sends that batch again at the next start. Every event carries a random id so the
//   collector can drop such a repeat.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/FrameHook.hpp"
#include "engine/net/HttpClient.hpp"
#include "services/Services.hpp"

namespace svc {

struct AnalyticsEvent {
    std::string id;   // 16 hex digits, random
    std::string name; // "Reset Game", "Finished Day 3", ...
    std::string time; // local time with offset, "2024-03-30T12:29:05+01:00"
};

struct AnalyticsConfig {
    std::string collectorUrl;        // empty, or not https (http only to this machine): nothing kept or sent
    std::string platform;            // the platform name of the keys record, e.g. "iPhone OS"
    std::filesystem::path queueFile; // in the caches folder, e.g. <caches>/analytics-queue.json
    bool sendingAllowed = true;      // false in a debug build
    std::size_t maxQueued = 500;
    std::size_t batchSize = 50;
    double flushDelayMs = 5000; // how long fewer than batchSize events wait for company
    double retryDelayMs = 30000;
    double maxRetryDelayMs = 600000;
    double requestTimeoutMs = 10000;
};

class QueuedAnalytics : public Analytics {
  public:
    // now: the wall clock in seconds since the epoch (the engine's clock), stamped on each event.
    QueuedAnalytics(eng::HttpClient& http, AnalyticsConfig config, std::function<std::int64_t()> now);
    ~QueuedAnalytics() override;
    QueuedAnalytics(const QueuedAnalytics&) = delete;
    QueuedAnalytics& operator=(const QueuedAnalytics&) = delete;

    // The analytics key of the platform (may be empty: events go all the same). Sending starts
    // after this; events left from an earlier run go first.
    void init(const std::string& key) override;
    void logEvent(const std::string& name) override;

    // Pump with the engine's clock in ms (attach() does it every frame): sends when a batch is due.
    void update(double nowMs);
    template <class EngineT> void attach(EngineT& engine) {
        hook_.attach(engine, [this](double nowMs) { update(nowMs); });
    }
    void detach() { hook_.detach(); }
    // Sends at the next update whatever is queued (the app going to the background, say), or
    // once a failed send's wait is over.
    void flushSoon() { dueAtMs_ = 0; }

    bool active() const { return config_.sendingAllowed && !config_.collectorUrl.empty(); }
    const std::vector<AnalyticsEvent>& pending() const { return queue_; }
    bool sending() const { return inFlight_; }

    // The body of one batch.
    static std::string batchBody(const std::string& key, const std::string& platform,
                                 const std::vector<AnalyticsEvent>& events);

  private:
    void load();
    void save() const;
    void send();

    eng::HttpClient& http_;
    AnalyticsConfig config_;
    std::function<std::int64_t()> now_;
    std::string key_;
    bool initialised_ = false;
    std::vector<AnalyticsEvent> queue_;
    bool inFlight_ = false;
    std::optional<double> dueAtMs_;
    std::optional<double> retryAtMs_; // after a failed send, nothing goes before this
    double lastNowMs_ = 0;
    double retryDelayMs_;
    std::mt19937_64 ids_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    eng::FrameHook hook_;
};

} // namespace svc
