// The engine rule for outside services in headless runs: while an HTTP transfer is in flight a
// frame waits up to its own length of real time for the network, so virtual time never runs
// ahead of it; with nothing in flight frames step as fast as the machine allows.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <sstream>
#include <thread>

#include "engine/Engine.hpp"
#include "engine/backends/ScriptRunner.hpp"
#include "engine/backends/headless/HeadlessBackend.hpp"
#include "engine/net/HttpClient.hpp"
#include "fakes/LoopbackHttp.hpp"

using namespace std::chrono_literals;

namespace {

// Answers /slow after kServerMs of real time.
constexpr int kServerMs = 600;

class SlowServer {
  public:
    SlowServer() {
        http_.server.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            for (int waited = 0; waited < kServerMs && http_.server.is_running(); waited += 5)
                std::this_thread::sleep_for(5ms);
            res.set_content("late", "text/plain");
        });
        http_.listen();
    }
    std::string url() const { return http_.url() + "/slow"; }

  private:
    fakes::LoopbackHttp http_;
};

double secondsSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

} // namespace

// The margins are wide on purpose (a server 600 ms away, waits of 100 ms and 3000 ms): the test
// must hold on a loaded machine and under the sanitizers.
TEST(NetworkTime, AScriptWaitSeesWhatTheServerAnsweredWithinItAndNothingLater) {
    SlowServer server;
    eng::Engine engine{eng::LaunchOptions{}};
    eng::HeadlessBackend backend(engine, 480, 320);
    ASSERT_TRUE(backend.ok());
    std::optional<double> answeredAt; // virtual time of the completion
    eng::HttpRequest req;
    req.url = server.url();
    engine.http().request(req, [&](const eng::HttpResponse& r) {
        EXPECT_EQ(r.body, "late");
        answeredAt = engine.clock().now();
    });
    std::ostringstream err;
    ASSERT_EQ(eng::runScript(eng::parseScript("wait 100\n").commands, engine, backend, err), 0);
    EXPECT_FALSE(answeredAt) << "a 100 ms wait saw an answer 600 ms away";

    ASSERT_EQ(eng::runScript(eng::parseScript("wait 3000\n").commands, engine, backend, err), 0);
    ASSERT_TRUE(answeredAt) << "a 3000 ms wait missed an answer 600 ms away";
    // Virtual time never ran ahead of the network: the answer came no earlier than it was sent.
    EXPECT_GE(*answeredAt, kServerMs - 2 * eng::kFrameMs);
    EXPECT_NEAR(engine.clock().now(), 3100, 1e-6);
    EXPECT_EQ(engine.http().inFlight(), 0u);
}

TEST(NetworkTime, WithNothingInFlightFramesDoNotWaitAndAWindowNeverWaits) {
    eng::Engine engine{eng::LaunchOptions{}};
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < 3600; ++i) // a minute of play
        engine.step(eng::kFrameMs);
    EXPECT_LT(secondsSince(t0), 20.0);

    // A window steps by the real time its frames took: no second wait on top.
    SlowServer server;
    engine.setNetworkWait(false);
    eng::HttpRequest req;
    req.url = server.url();
    bool answered = false;
    engine.http().request(req, [&](const eng::HttpResponse&) { answered = true; });
    t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < 60; ++i)
        engine.step(eng::kFrameMs);
    EXPECT_LT(secondsSince(t0), 0.4);
    EXPECT_FALSE(answered);
}

TEST(NetworkTime, ACompletionArrivesOnTheFrameAndAnEarlyOneEndsTheWait) {
    SlowServer server;
    eng::Engine engine{eng::LaunchOptions{}};
    eng::HttpRequest req;
    req.url = server.url();
    std::optional<double> answeredAt;
    engine.http().request(req, [&](const eng::HttpResponse&) { answeredAt = engine.clock().now(); });
    // One long frame: it waits for the network only until the answer is there, not its full 5 s.
    const auto t0 = std::chrono::steady_clock::now();
    engine.step(5000);
    ASSERT_TRUE(answeredAt);
    EXPECT_LT(secondsSince(t0), 4.0);
    EXPECT_GE(secondsSince(t0), kServerMs / 1000.0 * 0.9);
}
