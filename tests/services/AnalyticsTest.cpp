// The analytics sink against a loopback collector: batches, the debug switch, restarts without
// the network and a damaged queue file.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "LoopbackRecorder.hpp"
#include "engine/net/HttpClient.hpp"
#include "services/QueuedAnalytics.hpp"
#include "support/TestSupport.hpp"

namespace fs = std::filesystem;
using nlohmann::json;
using testsupport::LogCapture;

namespace {

// Two clocks run independently here: `now` is the wall time in seconds that stamps events, `ms`
// the virtual time that drives the flush and retry delays. Sinks are locals of the tests, so they
// go before the HTTP client and the collector they use.
class AnalyticsTest : public ::testing::Test {
  protected:
    // Declared before `now`, because members are initialised in order and that start time is a
    // local one.
    testsupport::ScopedTimeZone tz{"Europe/Berlin"};
    testsupport::TempDir caches;
    testsupport::LoopbackRecorder collector;
    eng::HttpClient http;
    std::int64_t now = testsupport::localEpoch(2024, 3, 30, 12, 29, 5);
    double ms = 0;

    fs::path queueFile() const { return caches.path / "analytics-queue.json"; }
    // The limits are small so that a few events reach them: three fill a batch, five fill the
    // queue. The delays are virtual and cost no real waiting.
    svc::AnalyticsConfig config(std::string url) const {
        svc::AnalyticsConfig c;
        c.collectorUrl = std::move(url);
        c.platform = "iPhone OS";
        c.queueFile = queueFile();
        c.batchSize = 3;
        c.maxQueued = 5;
        c.flushDelayMs = 1000;
        c.retryDelayMs = 2000;
        c.requestTimeoutMs = 2000;
        return c;
    }
    // The lambda reads `now` at each call, so a test can move it between events. Every sink uses
    // the same queue file, which makes a second one stand for a restart. In `s = sink(...)` the
    // new sink is built before the old one is destroyed, so it finds only what was already on
    // disk.
    std::unique_ptr<svc::QueuedAnalytics> sink(std::string url, bool allowed = true) {
        auto c = config(std::move(url));
        c.sendingAllowed = allowed;
        auto s = std::make_unique<svc::QueuedAnalytics>(http, c, [this] { return now; });
        s->init("FLURRYKEY0000000001");
        return s;
    }
    // Moves the virtual clock to `atMs` and lets any send that starts finish.
    void runTo(svc::QueuedAnalytics& s, double atMs) {
        // The time is absolute, not a step. The sink is updated once per call and then only the
        // HTTP client is pumped, so a delay that begins in one call can only be seen to end in a
        // later one.
        ms = atMs;
        s.update(ms);
        testsupport::pumpUntil([&] { http.update(); }, [&] { return !s.sending(); });
    }
    // The event names of every batch the collector has received, in order.
    std::vector<std::vector<std::string>> batches() const {
        // One entry per request, so a batch sent twice would appear twice.
        std::vector<std::vector<std::string>> out;
        for (const auto& r : collector.requests()) {
            std::vector<std::string> names;
            const json body = json::parse(r.body);
            for (const auto& e : body["events"])
                names.push_back(e["name"]);
            out.push_back(names);
        }
        return out;
    }
    std::vector<std::string> names(const svc::QueuedAnalytics& s) const {
        std::vector<std::string> n;
        for (const auto& e : s.pending())
            n.push_back(e.name);
        return n;
    }
};

using Batches = std::vector<std::vector<std::string>>;

} // namespace

TEST_F(AnalyticsTest, EventsLeaveInOrderInBatchesAndOnlyOnce) {
    auto s = sink(collector.url("/collect"));
    // The clock moves a minute after each event: the first is stamped 12:29:05 and the third
    // 12:31:05.
    for (int i = 1; i <= 5; ++i) {
        s->logEvent("Finished Day " + std::to_string(i));
        now += 60;
    }
    // Five events with a batch size of three: three go now and two stay.
    runTo(*s, 0);   // a full batch goes at once
    runTo(*s, 500); // the two left wait for company...
    EXPECT_EQ(collector.requests().size(), 1u);
    // 1600 is more than the flush delay of 1000 past either earlier update, so the part batch is
    // due.
    runTo(*s, 1600); // ...but not for ever
    runTo(*s, 60000);
    EXPECT_EQ(batches(), (Batches{{"Finished Day 1", "Finished Day 2", "Finished Day 3"},
                                  {"Finished Day 4", "Finished Day 5"}}));
    const auto req = collector.requests().at(0);
    EXPECT_EQ(req.method, "POST");
    EXPECT_EQ(req.path, "/collect");
    EXPECT_EQ(req.header("Content-Type"), "application/json");
    const json body = json::parse(req.body);
    EXPECT_EQ(body["key"], "FLURRYKEY0000000001");
    EXPECT_EQ(body["platform"], "iPhone OS");
    EXPECT_EQ(body["events"][0]["time"], "2024-03-30T12:29:05+01:00");
    EXPECT_EQ(body["events"][2]["time"], "2024-03-30T12:31:05+01:00");
    // A set drops repeats, so five entries mean that no two events share an id.
    std::set<std::string> ids;
    for (const auto& r : collector.requests()) {
        const json b = json::parse(r.body);
        for (const auto& e : b["events"])
            ids.insert(e["id"].get<std::string>());
    }
    EXPECT_EQ(ids.size(), 5u);
    EXPECT_TRUE(s->pending().empty());
    EXPECT_TRUE(json::parse(std::ifstream(queueFile()))["events"].empty());
    // A new start finds nothing to send again.
    s = sink(collector.url("/collect"));
    // Virtual time starts again at 0 for the new sink.
    runTo(*s, 0);
    runTo(*s, 60000);
    EXPECT_EQ(collector.requests().size(), 2u);
}

TEST_F(AnalyticsTest, NothingLeavesInADebugBuildOrWithoutAnAddress) {
    // Each case has one reason to stay silent. The debug build has a working collector address, so
    // the flag alone must stop it.
    struct Case {
        const char* why;
        std::string url;
        bool allowed;
    } cases[] = {{"debug build", collector.url("/collect"), false},
                 {"no address", "", true},
                 {"plain http to another machine: the key in the clear", "http://192.0.2.7/collect", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // Captures from before the sink is built, so that messages from its start are checked too.
        LogCapture log;
        auto s = sink(c.url, c.allowed);
        EXPECT_FALSE(s->active());
        EXPECT_FALSE(log.contains("192.0.2.7")); // configuration stays out of the log
        // Four events are more than a batch, and the flush and the long wait below cover the other
        // ways a send could start.
        for (int i = 0; i < 4; ++i)
            s->logEvent("Reset Game");
        s->flushSoon();
        runTo(*s, 0);
        runTo(*s, 100000);
        EXPECT_TRUE(collector.requests().empty());
        EXPECT_TRUE(s->pending().empty());
        EXPECT_FALSE(fs::exists(queueFile())); // nothing kept on the device either
    }
}

TEST_F(AnalyticsTest, BatchesSurviveRestartsWithoutTheNetworkAndGoOnceItIsBack) {
    const std::string dead = testsupport::deadUrl("/collect");
    {
        auto s = sink(dead);
        s->logEvent("Tap MainMenu Tutorial");
        s->logEvent("Reset Game");
        runTo(*s, 0);
        // Two events don't fill a batch, so they wait out the 1000 ms flush delay before this
        // attempt.
        runTo(*s, 1500); // sent, failed
        EXPECT_EQ(names(*s), (std::vector<std::string>{"Tap MainMenu Tutorial", "Reset Game"}));
    } // the game closes
    {
        auto s = sink(dead); // a start without the network
        EXPECT_EQ(s->pending().size(), 2u);
        // With the two read back from the file this makes three, a full batch that is tried at
        // once. The update at 5000 lies past the retry delay of 2000, and a failure still removes
        // nothing.
        s->logEvent("Skip Tutorial");
        runTo(*s, 0);
        runTo(*s, 5000);
        EXPECT_EQ(s->pending().size(), 3u);
    }
    auto s = sink(collector.url("/collect")); // the network is back
    runTo(*s, 0);
    runTo(*s, 100000);
    // The three kept events fit one batch exactly, so a single request carries them in their first
    // order.
    EXPECT_EQ(batches(), (Batches{{"Tap MainMenu Tutorial", "Reset Game", "Skip Tutorial"}}));
    EXPECT_TRUE(s->pending().empty());
    // One more restart shows that delivered events have left the file as well as the memory.
    s = sink(collector.url("/collect"));
    runTo(*s, 0);
    runTo(*s, 100000);
    EXPECT_EQ(collector.requests().size(), 1u);
}

TEST_F(AnalyticsTest, AFailedSendWaitsAndIsRetriedARefusedOneIsDropped) {
    auto s = sink(collector.url("/collect"));
    // A 503 counts as a passing failure, so the batch is kept; the 400 further down counts as
    // final.
    collector.setStatus(503);
    for (const char* n : {"Go To Enhance from EndOfDay", "Start Next Day from EndOfDay", "Reset Game"})
        s->logEvent(n);
    runTo(*s, 0);
    EXPECT_EQ(s->pending().size(), 3u);
    runTo(*s, 1000); // the retry waits its delay
    EXPECT_EQ(collector.requests().size(), 1u);
    collector.setStatus(200);
    // The failure came at 0 and the retry delay is 2000, so 1000 was too early and 2100 is late
    // enough.
    runTo(*s, 2100);
    runTo(*s, 100000);
    ASSERT_EQ(collector.requests().size(), 2u);
    // Equal bodies also mean equal event ids, so the repeat can be recognised as the same events.
    EXPECT_EQ(collector.requests()[0].body, collector.requests()[1].body); // the same batch, once more
    EXPECT_TRUE(s->pending().empty());

    // A collector that refuses a batch for good does not block the queue.
    LogCapture log;
    collector.setStatus(400);
    s->logEvent("Skip Tutorial");
    s->flushSoon();
    // Only 1 ms after the last update: flushSoon lets a lone event go without the usual flush
    // delay.
    runTo(*s, 100001);
    EXPECT_TRUE(s->pending().empty());
    EXPECT_TRUE(log.contains("refused"));
    for (const auto& line : log.lines)
        EXPECT_EQ(line.find("FLURRYKEY"), std::string::npos) << line;
}

TEST_F(AnalyticsTest, ADamagedQueueFileStartsAfreshAndTheQueueStaysBounded) {
    // The contents include an object cut short and valid JSON that is an array, so both parsing
    // and the shape of the result are tested.
    for (const char* damaged : {"{\"events\": 12", "\x01\x02garbage", "[1,2,3]", ""}) {
        SCOPED_TRACE(damaged);
        std::ofstream(queueFile(), std::ios::trunc) << damaged;
        LogCapture log;
        auto s = sink(testsupport::deadUrl());
        EXPECT_TRUE(s->pending().empty());
        EXPECT_TRUE(log.contains("starting afresh"));
        s->logEvent("Reset Game");
        // Read with the sink still alive and never updated, so logEvent itself must have written
        // the file.
        const json j = json::parse(std::ifstream(queueFile()), nullptr, false);
        ASSERT_TRUE(j.is_object());
        EXPECT_EQ(j["events"].size(), 1u);
    }
    // The last round left an event in the file, which would otherwise be loaded into the next
    // sink.
    fs::remove(queueFile());
    auto s = sink(testsupport::deadUrl());
    // Eight events into a queue of five: the oldest three are dropped.
    for (int i = 1; i <= 8; ++i)
        s->logEvent("Finished Day " + std::to_string(i));
    const std::vector<std::string> newest = {"Finished Day 4", "Finished Day 5", "Finished Day 6",
                                             "Finished Day 7", "Finished Day 8"};
    EXPECT_EQ(names(*s), newest);
    s = sink(testsupport::deadUrl());
    EXPECT_EQ(names(*s), newest);
}

TEST_F(AnalyticsTest, APlantedQueueFileOrTemporaryNameIsLeftAlone) {
    const fs::path victim = caches.path / "victim";
    std::ofstream(victim) << "secret";
    // The old fixed temporary name, planted as a link: never followed.
    fs::create_symlink(victim, caches.path / "analytics-queue.json.tmp");
    {
        auto s = sink(testsupport::deadUrl());
        s->logEvent("Reset Game");
        EXPECT_EQ(names(*s), std::vector<std::string>{"Reset Game"});
    }
    EXPECT_EQ(testsupport::readAll(victim), "secret");
    EXPECT_EQ(json::parse(std::ifstream(queueFile()))["events"].size(), 1u);
    // The queue itself a fifo or a link: read without waiting, never written through.
    for (const bool fifo : {true, false}) {
        fs::remove(queueFile());
        if (fifo)
            ASSERT_EQ(::mkfifo(queueFile().c_str(), 0600), 0);
        else
            fs::create_symlink(victim, queueFile());
        LogCapture log;
        auto s = sink(testsupport::deadUrl());
        EXPECT_TRUE(s->pending().empty());
        s->logEvent("Reset Game");
        EXPECT_EQ(names(*s), std::vector<std::string>{"Reset Game"}); // kept in memory
        EXPECT_TRUE(log.contains(fifo ? "is a fifo" : "is a symbolic link"));
    }
    EXPECT_EQ(testsupport::readAll(victim), "secret");
}

// A collector that keeps failing is given its 30 s to 10 min however long the queue grows: a
// full batch waiting is no reason to knock again sooner (nor is a suspend). Once it answers, the
// queue drains batch after batch.
TEST_F(AnalyticsTest, TheBackoffHoldsHoweverManyEventsWait) {
    for (const bool offline : {false, true}) {
        SCOPED_TRACE(offline ? "no network" : "503");
        fs::remove(queueFile());
        auto c = config(offline ? testsupport::deadUrl("/collect") : collector.url("/collect"));
        c.maxQueued = 500;
        c.retryDelayMs = 2000;
        c.maxRetryDelayMs = 8000;
        collector.setStatus(503);
        const std::size_t before = collector.requests().size();
        svc::QueuedAnalytics s(http, c, [this] { return now; });
        s.init("FLURRYKEY0000000001");
        LogCapture log;
        auto attempts = [&] {
            int n = 0;
            for (const auto& line : log.lines)
                n += line.find("kept for later") != std::string::npos;
            return n;
        };
        // Twelve seconds of play, an event every 100 ms: sends at 200 (the first full batch),
        // 2200 and 6200, nothing between.
        for (int t = 0; t <= 12000; t += 100) {
            s.logEvent("Tap MainMenu Tutorial");
            if (t == 5000) s.flushSoon(); // the window goes to the background
            runTo(s, t);
        }
        EXPECT_EQ(attempts(), 3);
        EXPECT_EQ(s.pending().size(), 121u);
        if (offline) continue;
        EXPECT_EQ(collector.requests().size() - before, 3u);
        collector.setStatus(200);
        runTo(s, 14100);
        EXPECT_EQ(collector.requests().size() - before, 3u);
        for (int i = 0; i < 50; ++i) // 40 full batches, one after the other
            runTo(s, 14200 + i);
        EXPECT_EQ(s.pending().size(), 1u);
        runTo(s, 15300); // the last one waits for company as usual
        EXPECT_TRUE(s.pending().empty());
        EXPECT_EQ(collector.requests().size() - before, 3u + 41u);
    }
}
