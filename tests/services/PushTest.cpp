// The push registration against a loopback push service.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "LoopbackRecorder.hpp"
#include "engine/net/HttpClient.hpp"
#include "services/Push.hpp"
#include "support/TestSupport.hpp"

using nlohmann::json;
using testsupport::LogCapture;

namespace {

// Sends device registrations to a server on this machine and checks the requests, the headers and
// the log. The fixture joins the server, an HTTP client and a registration whose clock is a plain
// number the test sets. The client has to be pumped: a test calls registerDevice(), directly or
// from a push event, and then updates the client until the outcome shows. Log lines are searched
// for the device token as well, because it must not appear there.
const char* kToken = "a1b2c3d4e5f60718293a4b5c6d7e8f90a1b2c3d4e5f60718293a4b5c6d7e8f90";

// The order of the fields matters: config needs the server's address, and registration needs http
// and config. The clock lambda holds this fixture's address, so the fixture must stay where it was
// built.
struct PushFixture {
    testsupport::LoopbackRecorder server;
    eng::HttpClient http;
    std::int64_t now = 0;
    svc::PushConfig config{server.url("/push/"), "ABCDE-12345", "0123456789abcdef0123456789abcdef"};
    svc::HttpPushRegistration registration{http, config, [this] { return now; }};

    // Here n is the total since the server started, not a number of further requests. The server
    // may have recorded a request before the client has its answer, so the wait also lasts until
    // nothing is in flight.
    void waitForRequests(std::size_t n) {
        testsupport::pumpUntil([&] { http.update(); },
                               [&] { return server.requests().size() >= n && http.inFlight() == 0; });
    }
};

} // namespace

TEST(PushRegistration, TheTokenEventPostsTheRegistrationWithTheOffsetOfTheMoment) {
    testsupport::ScopedTimeZone tz("Europe/Berlin");
    PushFixture f;
    LogCapture log;
    // The token arrives before anyone listens (as a platform may hand it over early).
    svc::PushEvents events;
    events.deliver({"remoteRegistration", kToken, {}});
    events.deliver({"remote", {}, R"({"foo":"bar"})"});
    events.listen([&](const svc::PushEvent& e) {
        // Without this check the "remote" event would register too, with an empty token, and the
        // count of 2 below would be 3.
        if (e.type == "remoteRegistration") f.registration.registerDevice(e.token);
    });
    f.now = testsupport::localEpoch(2024, 3, 31, 1, 59, 59); // the last second of winter time
    f.waitForRequests(1);
    // One real second after the moment above, yet the local clock has jumped an hour: the offset
    // goes from 3600 to 7200.
    f.now = testsupport::localEpoch(2024, 3, 31, 3, 0, 0); // the first of summer time
    events.deliver({"remoteRegistration", kToken, {}});
    f.waitForRequests(2);

    const auto got = f.server.requests();
    ASSERT_EQ(got.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const auto& r = got[i];
        EXPECT_EQ(r.method, "POST");
        EXPECT_EQ(r.path, "/push/json/1.1/registerDevice");
        EXPECT_EQ(r.header("Content-Type"), "application/json");
        EXPECT_EQ(r.header("Accept-Language"), "en-US");
        const json expected = {{"request",
                                {{"application", "ABCDE-12345"},
                                 {"device_id", kToken},
                                 {"language", "en"},
                                 {"hw_id", "0123456789abcdef0123456789abcdef"},
                                 {"timezone", i == 0 ? 3600 : 7200},
                                 {"device_type", 1}}}};
        // With exceptions switched off, a malformed body parses to a discarded value and fails the
        // comparison instead of throwing. The order of the keys does not matter.
        EXPECT_EQ(json::parse(r.body, nullptr, false), expected);
    }
    EXPECT_TRUE(log.contains("push: device registered"));
    for (const auto& line : log.lines) {
        EXPECT_EQ(line.find(kToken), std::string::npos) << line;
        // The field name is searched for too, since it would show that the request body had been
        // logged.
        EXPECT_EQ(line.find("device_id"), std::string::npos) << line;
    }
}

TEST(PushRegistration, AFailureIsLoggedAndNeverRetried) {
    testsupport::ScopedTimeZone tz("America/New_York");
    for (const bool deadService : {false, true}) {
        SCOPED_TRACE(deadService ? "nobody listening" : "HTTP 503");
        // A new fixture for each pass starts the request count at zero.
        PushFixture f;
        f.server.setStatus(503);
        svc::PushConfig config = f.config;
        if (deadService) config.serviceUrl = testsupport::deadUrl();
        // The fixture's own registration keeps the original address, so a second one is built from
        // the changed config.
        svc::HttpPushRegistration registration(f.http, config, [] { return 1706000000; });
        LogCapture log;
        registration.registerDevice(kToken);
        // Waits for the log line and not for a request, because with a dead address no request
        // ever reaches the server.
        testsupport::pumpUntil([&] { f.http.update(); }, [&] { return log.contains("registration failed"); });
        for (int i = 0; i < 200; ++i) // a while longer: nothing else goes out
            f.http.update();
        // The 503 was answered once and not asked again; the dead address left nothing to record.
        EXPECT_EQ(f.server.requests().size(), deadService ? 0u : 1u);
        EXPECT_EQ(f.http.inFlight(), 0u);
        EXPECT_TRUE(log.contains("Notification registration failed"));
        for (const auto& line : log.lines)
            EXPECT_EQ(line.find(kToken), std::string::npos) << line;
    }
    // No address configured, or plain http to another machine (the token would travel in the
    // clear): nothing goes anywhere, and the address is not logged.
    for (const char* url : {"", "http://192.0.2.7/push"}) {
        SCOPED_TRACE(url);
        PushFixture f;
        svc::PushConfig none = f.config;
        none.serviceUrl = url;
        svc::HttpPushRegistration unconfigured(f.http, none, [] { return 0; });
        LogCapture log;
        unconfigured.registerDevice(kToken);
        // Checked without pumping: the registration must be turned down before a request is handed
        // to the client.
        EXPECT_EQ(f.http.inFlight(), 0u);
        EXPECT_TRUE(f.server.requests().empty());
        EXPECT_FALSE(log.contains("192.0.2.7"));
    }
}
