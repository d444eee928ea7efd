// The social network's desktop client against a fake Graph server on loopback: the device login
// (pending, slow-down, expired, refused, cancel), the private token file, invalid tokens, graph
// requests, photo downloads, and the readers that keep the network's replies from hurting us.
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <future>
#include <optional>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/platform/DesktopPlatform.hpp"
#include "fakes/FakeGraphServer.hpp"
#include "services/ServiceHarness.hpp"
#include "services/social/FakeSocialNetwork.hpp"
#include "services/social/GraphReplies.hpp"
#include "services/social/GraphSocialNetwork.hpp"

using servicetest::ServiceHarness;
namespace fs = std::filesystem;
using svc::SocialEvent;

namespace {

// The order matters where the scope parameter is compared as text: the list is joined with commas
// in exactly this order. Where granted permissions are compared, a std::set makes the order
// irrelevant.
const std::vector<std::string> kFriendsPermissions = {"publish_actions", "email", "user_friends"};

// A short interval keeps the game time of the sign-in tests small. It also sets the sums in the
// slow-down test, where an interval of 1 s plus the five extra seconds makes 6 s.
fakes::FakeGraphServer::Options quickPolls() {
    fakes::FakeGraphServer::Options o;
    o.interval = 1;
    return o;
}

// The base class builds the folder and engine before the server here starts, and takes them down
// after it has gone. Clients are made inside the tests, so they normally end before the events
// list their callbacks write to.
class GraphTest : public ServiceHarness {
  protected:
    // TEST_F needs a fixture it can build without arguments, which the default argument provides.
    explicit GraphTest(fakes::FakeGraphServer::Options o = quickPolls()) : server(o) {}

    // Every value comes from this test's own server and folder. Tests that need something
    // different change one field of the returned copy and hand it to make().
    svc::GraphConfig config() const {
        svc::GraphConfig c;
        c.graphUrl = server.url();
        c.clientToken = server.options().clientToken;
        c.tokenFile = tokenFile().string();
        return c;
    }
    fs::path tokenFile() const { return dir / "Documents" / "facebook-token"; }
    // Without an argument the client gets config(). Each call builds a new client on the same
    // engine and, by default, the same token file, so dropping one client and making another
    // stands for a restart of the game.
    std::unique_ptr<svc::GraphSocialNetwork> make(std::optional<svc::GraphConfig> c = std::nullopt) {
        return std::make_unique<svc::GraphSocialNetwork>(*engine, c ? *c : config());
    }
    // Events are appended and never cleared here. A test that signs in twice must clear the list
    // first, or sessionPhase() goes on answering with the phase of the earlier sign-in.
    void login(svc::GraphSocialNetwork& fb, const std::vector<std::string>& perms = kFriendsPermissions) {
        fb.login(
            server.options().appId, [this](const SocialEvent& e) { events.push_back(e); }, perms);
    }
    // The phase of the first session event, once one came.
    std::optional<std::string> sessionPhase() const {
        // The first match wins, so a later session event stays hidden behind it. Tests that must
        // rule out a second event check events.size() instead.
        for (const auto& e : events)
            if (e.type == "session") return e.phase;
        return std::nullopt;
    }
    // Returns a copy, so the answer stays usable while more events are appended or the list is
    // cleared.
    std::optional<SocialEvent> firstRequestEvent() const {
        for (const auto& e : events)
            if (e.type == "request") return e;
        return std::nullopt;
    }
    // The temporary stream closes at the end of its statement, so the text is on disk before the
    // mode changes. The mode is set by chmod because the one given at creation depends on the
    // process's umask. The trailing newline matches what the client itself writes.
    void writeToken(const std::string& token, mode_t mode = 0600) {
        fs::create_directories(tokenFile().parent_path());
        std::ofstream(tokenFile()) << token << "\n";
        ::chmod(tokenFile().c_str(), mode);
    }
    std::vector<std::string> openedLinks() {
        return dynamic_cast<eng::DesktopPlatform&>(engine->platform()).openedLinks();
    }

    fakes::FakeGraphServer server;
    std::vector<SocialEvent> events;
};

// The start of a PNG claiming 10000 x 10000 pixels: small to send, huge to decode.
std::string hugePngHeader() {
    // The header chunk's data is 4 + 4 + 5 = 13 bytes, the length written before its name. The
    // five-byte string gives its size because it holds zero bytes, where a plain literal would
    // end. The checksum covers the chunk name and data but not the length. With 200 zero bytes
    // behind it the whole is 233 bytes, so a size cap of 1 MiB cannot be what refuses it.
    std::string ihdr;
    fakes::put32(ihdr, 10000);
    fakes::put32(ihdr, 10000);
    ihdr += std::string("\x08\x06\x00\x00\x00", 5);
    std::string png = "\x89PNG\r\n\x1a\n";
    fakes::put32(png, 13);
    png += "IHDR" + ihdr;
    fakes::put32(png, fakes::crc32("IHDR" + ihdr));
    return png + std::string(200, '\0');
}

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string, so
// a comparison fails in the test and nothing is thrown.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

} // namespace

TEST_F(GraphTest, DeviceLoginShowsTheCodeKeepsPollingWhilePendingAndKeepsAPrivateToken) {
    // One entry is used up by each poll: two answers keep the client waiting and the third brings
    // the token, hence the three polls expected further down.
    server.queuePolls({"pending", "pending", "token"});
    auto fb = make();
    EXPECT_FALSE(fb->hasToken());
    login(*fb);
    // login() only starts the request; the panel needs the server's device code, so frames have to
    // run until the answer is in.
    ASSERT_TRUE(runUntil([&] { return fb->loginPanel() != nullptr; }));
    auto asked = server.seenAt("POST", "device/login");
    ASSERT_EQ(asked.size(), 1u);
    // No user token exists yet, so this call identifies the app instead, with the app id and
    // client token joined by a bar.
    EXPECT_EQ(asked[0].params["access_token"], "123456789012345|fake-client-token");
    EXPECT_EQ(asked[0].params["scope"], "publish_actions,email,user_friends");

    // Kept in a variable because the client no longer gives out the panel once the sign-in ends,
    // and the test still has to ask whether it left the screen.
    auto panel = fb->loginPanel();
    auto* code = dynamic_cast<eng::Text*>(find(*panel, "userCode"));
    ASSERT_TRUE(code);
    EXPECT_EQ(code->text(), "GRB-4KQ7");
    EXPECT_GE(code->fontSize(), 30); // large type: read from across the room
    EXPECT_EQ(dynamic_cast<eng::Text*>(find(*panel, "address"))->text(), server.url() + "/device");
    tap(*find(*panel, "openPage"));
    EXPECT_EQ(openedLinks(), std::vector<std::string>{server.url() + "/device"});

    ASSERT_TRUE(runUntil([&] { return sessionPhase().has_value(); }));
    EXPECT_EQ(*sessionPhase(), "login");
    EXPECT_EQ(server.polls(), 3);
    EXPECT_EQ(server.seenAt("POST", "device/login_status")[0].params["code"], "DEVICE-CODE-1");
    EXPECT_FALSE(fb->loginPanel());
    EXPECT_TRUE(panel->removed());
    EXPECT_TRUE(fb->hasToken());

    struct stat st {};
    ASSERT_EQ(::stat(tokenFile().c_str(), &st), 0);
    // The mask removes the file type bits that st_mode also carries, leaving the permissions: read
    // and write for the owner, nothing for others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(slurp(tokenFile()), "fake-access-token\n");
    // The harness has collected log lines since before the client was made, so this covers the
    // whole sign-in, including the requests that carried these two tokens.
    for (const auto& line : logLines) {
        EXPECT_EQ(line.find("fake-access-token"), std::string::npos) << line;
        EXPECT_EQ(line.find("fake-client-token"), std::string::npos) << line;
    }

    // A restart: the stored token signs in at once, with nothing sent.
    fb.reset();
    events.clear();
    auto again = make();
    EXPECT_TRUE(again->hasToken());
    login(*again);
    EXPECT_FALSE(sessionPhase()); // never from inside the call
    // A frame of zero length delivers the waiting event without any time passing, which shows that
    // the sign-in waited for no timer.
    engine->step(0);
    EXPECT_EQ(sessionPhase(), "login");
    // The one request is still that of the first sign-in; the restarted client added none.
    EXPECT_EQ(server.seenAt("POST", "device/login").size(), 1u);
}

TEST_F(GraphTest, SlowDownWaitsLongerAndExpiredOrRefusedCodesFail) {
    struct Case {
        std::vector<std::string> polls;
        const char* phase;
        int pollsSeen;
    } cases[] = {
        {{"slow", "token"}, "login", 2},
        {{"pending", "expired"}, "loginFailed", 2},
        {{"denied"}, "loginFailed", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.polls.back());
        // A server of its own for each case starts the poll count at zero and leaves no unused
        // answers from the case before.
        fakes::FakeGraphServer local(quickPolls());
        local.queuePolls(c.polls);
        events.clear();
        auto conf = config();
        conf.graphUrl = local.url();
        // The first case ends signed in and leaves its token behind. With that file in place the
        // next login would succeed at once, without a panel or a poll.
        fs::remove(tokenFile());
        auto fb = make(conf);
        login(*fb);
        ASSERT_TRUE(runUntil([&] { return local.polls() >= 1; }));
        if (c.polls[0] == "slow") {
            // Asked to slow down: the next poll waits the interval and five seconds more.
            run(4000);
            // After the slow-down answer the next poll is due 1 + 5 = 6 s later, so at 4 s the
            // count must still be 1. At the plain interval of 1 s, several more would have come by
            // now.
            EXPECT_EQ(local.polls(), 1);
        }
        ASSERT_TRUE(runUntil([&] { return sessionPhase().has_value(); }, 60000));
        EXPECT_EQ(*sessionPhase(), c.phase);
        run(5000); // nothing polls after the end
        EXPECT_EQ(local.polls(), c.pollsSeen);
        EXPECT_FALSE(fb->loginPanel());
        // The phase is wrapped in a std::string so that the text is compared and not two pointers.
        EXPECT_EQ(fb->hasToken(), std::string(c.phase) == "login");
    }
}

TEST_F(GraphTest, CancelTheBackKeyOrAPanelTakenAwayEndsTheSignInAndPollingStops) {
    for (const std::string way : {"Cancel", "back key", "panel taken away"}) {
        SCOPED_TRACE(way);
        events.clear();
        auto fb = make();
        login(*fb);
        // The three passes share one server and its count keeps growing, so progress is measured
        // from the count at the start of the pass.
        const int before = server.polls();
        // Waiting for a poll as well as the panel makes sure that polling is really running when
        // the sign-in is ended; otherwise the later check that it stopped would prove little.
        ASSERT_TRUE(runUntil([&] { return fb->loginPanel() && server.polls() > before; }));
        auto panel = fb->loginPanel();
        if (way == "back key") {
            engine->injectKey("back", eng::KeyPhase::Down);
            engine->injectKey("back", eng::KeyPhase::Up);
        } else if (way == "Cancel") {
            tap(*find(*panel, "cancel"));
        } else {
            // The button and the back key report the cancel before their call returns, so no frame
            // is run for them. A panel removed from outside is noticed on a later frame, so this
            // way has to wait.
            panel->removeSelf(); // say, by a scene of the game clearing the screen
            ASSERT_TRUE(runUntil([&] { return sessionPhase().has_value(); }));
        }
        EXPECT_EQ(sessionPhase(), "loginCancelled");
        EXPECT_TRUE(panel->removed());
        EXPECT_FALSE(fb->isSigningIn());
        const int polls = server.polls();
        // Ten seconds is ten polling intervals, ample time for a leftover timer to show itself.
        // The single event checked below also rules out a second report of the same cancel.
        run(10000);
        EXPECT_EQ(server.polls(), polls);
        EXPECT_EQ(events.size(), 1u);
        EXPECT_FALSE(engine->quitRequested()); // the panel took the back key
    }
}

// Asking again for what a kept token lacks: the panel runs although a token is held, a cancel
// keeps that token, a confirmation brings the new permissions.
TEST_F(GraphTest, ASecondAskingRunsWithATokenHeldAndACancelKeepsIt) {
    writeToken("fake-access-token");
    auto fb = make();
    ASSERT_TRUE(fb->hasToken());
    // Plain login() would accept the kept token and sign in without a panel; loginAgain() must
    // show the panel even so. Clearing the events first keeps the cancel of the first round from
    // being read as the result of the second.
    auto again = [&] {
        events.clear();
        fb->loginAgain(
            server.options().appId, [this](const SocialEvent& e) { events.push_back(e); },
            kFriendsPermissions);
        ASSERT_TRUE(runUntil([&] { return fb->loginPanel() != nullptr; }));
    };
    again();
    tap(*find(*fb->loginPanel(), "cancel"));
    EXPECT_EQ(sessionPhase(), "loginCancelled");
    EXPECT_TRUE(fb->hasToken());
    EXPECT_EQ(slurp(tokenFile()), "fake-access-token\n");
    again();
    // The player's confirmation on the server's side; the client learns of it through its next
    // poll.
    server.authorise();
    ASSERT_TRUE(runUntil([&] { return sessionPhase().has_value(); }));
    EXPECT_EQ(sessionPhase(), "login");
    EXPECT_EQ(server.granted(), (std::set<std::string>{"email", "publish_actions", "user_friends"}));
}

TEST_F(GraphTest, WithoutAnAppIdClientTokenOrSafeAddressSignInFailsAtOnce) {
    struct Case {
        const char* what;
        std::string appId, clientToken, graphUrl;
    } cases[] = {
        {"no APPID", "", "fake-client-token", server.url()},
        {"no CLIENT_TOKEN", "123456789012345", "", server.url()},
        {"plain http elsewhere", "123456789012345", "fake-client-token", "http://graph.example.com/v1"},
        {"not a web address", "123456789012345", "fake-client-token", "file:///etc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        events.clear();
        auto conf = config();
        conf.clientToken = c.clientToken;
        conf.graphUrl = c.graphUrl;
        auto fb = make(conf);
        fb->login(
            c.appId, [this](const SocialEvent& e) { events.push_back(e); }, kFriendsPermissions);
        // One frame without any time is enough, because the refusal comes from checking the
        // settings and not from a failed connection.
        engine->step(0);
        EXPECT_EQ(sessionPhase(), "loginFailed");
        EXPECT_FALSE(fb->loginPanel());
    }
    // The first two cases point at this server, so for them an empty list proves that the missing
    // id or client token was noticed before anything was sent.
    EXPECT_TRUE(server.seen().empty());
}

TEST_F(GraphTest, AnswerSayingTheTokenIsInvalidClearsItAndTheNextSignInAsksAgain) {
    writeToken("fake-access-token", 0644); // a copy others could read is made private again
    server.invalidateToken();
    auto fb = make();
    ASSERT_TRUE(fb->hasToken());
    struct stat st {};
    ::stat(tokenFile().c_str(), &st);
    // Building the client was enough to tighten the mode; no sign-in has been asked for yet.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    login(*fb);
    engine->step(0);
    // Signing in with a kept token does not ask the server, so it succeeds even though the server
    // already rejects this token. The first request is what finds out.
    ASSERT_EQ(sessionPhase(), "login");
    fb->request("me", "GET", {{"fields", "id,name,first_name,last_name"}});
    ASSERT_TRUE(runUntil([&] { return firstRequestEvent().has_value(); }));
    EXPECT_TRUE(firstRequestEvent()->isError);
    // This code marks the token itself as invalid, and the client then drops it from memory and
    // disk. Other errors, such as code 10 in the test of graph requests, leave it in place.
    EXPECT_EQ(svc::graphError(firstRequestEvent()->response).code, 190);
    EXPECT_FALSE(fb->hasToken());
    EXPECT_FALSE(fs::exists(tokenFile()));

    events.clear();
    login(*fb);
    ASSERT_TRUE(runUntil([&] { return fb->loginPanel() != nullptr; }));
    // The earlier sign-in used the kept token and sent nothing, so this single request belongs to
    // the second one.
    EXPECT_EQ(server.seenAt("POST", "device/login").size(), 1u);
}

TEST_F(GraphTest, FeedPostsAndGraphRequestsCarryTheTokenAndReportEveryKindOfError) {
    server.queuePolls({"token"});
    auto fb = make();
    login(*fb, {"publish_stream", "publish_actions"});
    ASSERT_TRUE(runUntil([&] { return sessionPhase().has_value(); }));
    ASSERT_EQ(*sessionPhase(), "login");
    EXPECT_EQ(server.seenAt("POST", "device/login")[0].params["scope"], "publish_stream,publish_actions");

    // Cases with reachesServer false are turned down by the client itself, from the path or method
    // alone. They still have to report an error event, so a caller waiting for an answer gets one.
    struct Case {
        const char* what;
        std::string path, method;
        svc::Params params;
        bool isError;
        bool reachesServer;
    } cases[] = {
        {"feed post",
         "me/feed",
         "POST",
         {{"name", "Grubbly"},
          {"link", "https://example.test/app"},
          {"caption", "Burgers & fries"},
          {"message", "I run a burger bar! 100% beef #yum"}},
         false,
         true},
        {"own profile", "me", "GET", {{"fields", "id,name,first_name,last_name"}}, false, true},
        {"unknown path", "me/nothing", "GET", {}, true, true},
        {"server error", "me/friends", "GET", {}, true, true},
        {"error in a 200", "me/likes", "GET", {}, true, true},
        {"climbs out", "../me", "GET", {}, true, false},
        {"absolute", "/me", "GET", {}, true, false},
        {"another host", "http://evil.example/me", "GET", {}, true, false},
        {"odd method", "me", "PATCH", {}, true, false},
        {"revocation", "me/permissions", "DELETE", {}, false, true}, // last: the token dies with it
    };
    // Two ways to fail besides a plain error answer: a 500 whose body is not JSON, and a 200 whose
    // body holds an error object. The second shows that the status alone does not decide success.
    server.override("GET me/friends", 500, "oops");
    server.override("GET me/likes", 200, R"({"error":{"message":"no","code":10}})");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        events.clear();
        const std::size_t before = server.seen().size();
        fb->request(c.path, c.method, c.params);
        // runUntil() tests the condition before it steps a frame, so this works however soon a
        // refused request reports.
        ASSERT_TRUE(runUntil([&] { return firstRequestEvent().has_value(); }));
        EXPECT_EQ(firstRequestEvent()->isError, c.isError) << firstRequestEvent()->response;
        EXPECT_EQ(server.seen().size() > before, c.reachesServer);
    }
    auto feed = server.seenAt("POST", "me/feed");
    ASSERT_EQ(feed.size(), 1u);
    EXPECT_EQ(feed[0].params["access_token"], "fake-access-token");
    EXPECT_EQ(feed[0].params["caption"], "Burgers & fries");
    EXPECT_EQ(feed[0].params["message"], "I run a burger bar! 100% beef #yum");
    EXPECT_EQ(feed[0].params["link"], "https://example.test/app");
    EXPECT_EQ(server.seenAt("GET", "me")[0].params["fields"], "id,name,first_name,last_name");
    // The revocation just before also leaves the client's copy in place: it was answered without
    // an error, and the client drops a token on an answer that calls it invalid or on logout().
    EXPECT_TRUE(fb->hasToken()); // errors that are not about the token keep it

    fb->logout();
    EXPECT_FALSE(fb->hasToken());
    EXPECT_FALSE(fs::exists(tokenFile()));
    events.clear();
    fb->request("me");
    engine->step(0);
    ASSERT_TRUE(firstRequestEvent());
    EXPECT_TRUE(firstRequestEvent()->isError); // signed out: nothing goes out
}

TEST_F(GraphTest, PhotosLandOnlyWhenCompleteWithinTheCapAndAnImage) {
    writeToken("fake-access-token");
    const fs::path caches = engine->platform().cachesDir();
    struct Case {
        const char* what;
        std::string id;
        // Zero means no override, so the server answers in its own way.
        int status;
        std::string body; // empty: the server's own picture
        // The 2000 of the third case works only while the server's own picture is larger than 2000
        // bytes; a smaller one would be accepted there.
        std::size_t cap;
        bool ok;
    } cases[] = {
        {"a picture", "200001", 0, "", 1u << 20, true},
        {"not an image", "200002", 200, "<html>sign in first</html>", 1u << 20, false},
        {"over the cap", "200003", 0, "", 2000, false},
        {"missing", "200004", 404, R"({"error":{"code":100}})", 1u << 20, false},
        {"a picture too big to decode", "200005", 200, hugePngHeader(), 1u << 20, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = c.id + "/picture";
        if (c.status) server.override("GET " + path, c.status, c.body);
        auto conf = config();
        conf.maxPhotoBytes = c.cap;
        auto fb = make(conf);
        std::optional<svc::PhotoResult> got;
        const fs::path dest = caches / (c.id + ".png");
        // The size travels as a query string inside the path. The server splits it off into
        // parameters, so the override above is registered without it.
        fb->downloadPhoto(path + "?width=100&height=100", dest.string(),
                          [&](const svc::PhotoResult& r) { got = r; });
        ASSERT_TRUE(runUntil([&] { return got.has_value(); }));
        EXPECT_EQ(!got->isError, c.ok);
        EXPECT_EQ(fs::exists(dest), c.ok);
        if (c.ok) {
            EXPECT_EQ(got->filename, dest.string());
            // Skips the first byte of the PNG signature, which is not a letter, and compares the
            // three that follow.
            EXPECT_EQ(slurp(dest).substr(1, 3), "PNG");
        }
    }
    auto asked = server.seenAt("GET", "200001/picture");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].params["width"], "100");
    EXPECT_EQ(asked[0].params["height"], "100");
    // Nothing half-written or unchecked is left beside the photos.
    std::vector<std::string> files;
    for (auto& e : fs::directory_iterator(caches))
        files.push_back(e.path().filename().string());
    // Four of the five downloads failed, so one name must remain. A temporary file left by any of
    // them would make the list longer.
    EXPECT_EQ(files, std::vector<std::string>{"200001.png"});
}

// Ids become file names, so the plain ones accepted here are made of letters, digits, underscore
// and hyphen. Separators, dots, spaces, control characters, accented letters and percent signs are
// refused outright, not cleaned as names are.
TEST(GraphReplies, IdsMakeFileNamesOnlyWhenPlainAndNamesAreCleaned) {
    struct IdCase {
        const char* id;
        bool safe;
    } ids[] = {
        {"100001", true}, {"a_B-9", true},        {"", false},       {"../../Documents/data.db", false},
        {"..", false},    {"a/b", false},         {"a\\b", false},   {"12 34", false},
        {"id\n", false},  {"caf\xc3\xa9", false}, {"%2e%2e", false},
    };
    for (const auto& c : ids)
        EXPECT_EQ(svc::isSafeId(c.id), c.safe) << c.id;
    // The longest id accepted is 64 characters; 65 is one too many.
    EXPECT_TRUE(svc::isSafeId(std::string(64, '7')));
    EXPECT_FALSE(svc::isSafeId(std::string(65, '7')));

    // Names are shown to the player and not used as paths, so bad parts are cut out and the rest
    // is kept. The overlong case is a three-byte spelling of a slash: it is dropped as broken
    // UTF-8 and never turned into the character.
    struct NameCase {
        std::string in, out;
    } names[] = {
        {"Alex Baker", "Alex Baker"},
        {"Al\tex\r\nBa\x7fker\xc2\x85", "AlexBaker"}, // C0, DEL and C1 controls
        {"Jos\xc3\xa9 \xe5\xb1\xb1\xe7\x94\xb0", "Jos\xc3\xa9 \xe5\xb1\xb1\xe7\x94\xb0"}, // kept
        {"bad\xff\xfe byte\xc3", "bad byte"},                                             // broken UTF-8 out
        {"\xe0\x80\xaf overlong", " overlong"},
        {"\xed\xa0\x80surrogate", "surrogate"},
    };
    for (const auto& c : names)
        EXPECT_EQ(svc::sanitizeName(c.in), c.out);
    std::string longName;
    for (int i = 0; i < 100; ++i)
        longName += "\xe5\xb1\xb1";                                     // 100 characters of three bytes
    // The limit counts characters, not bytes: 64 characters of three bytes each keep 192 of the
    // 300 bytes.
    EXPECT_EQ(svc::sanitizeName(longName), longName.substr(0, 64 * 3)); // cut between characters
}

TEST(GraphReplies, FriendListsOfAnyShapeAreReadWithoutHarm) {
    // The result is empty when the text is not complete JSON or has no array under "data". One odd
    // entry inside a good array does not spoil the list, as the next part shows.
    for (const char* bad : {"", "not json", "[1,2]", "{\"paging\":{}}", "{\"data\":{\"id\":\"1\"}}",
                            "{\"data\":\"x\"}", "{\"data\":[{\"id\":\"1\"}", "{\"error\":{\"code\":1}}"})
        EXPECT_FALSE(svc::parseFriends(bad)) << bad;

    auto mixed = svc::parseFriends(R"({"data":[
        {"id":"1","name":"Ann","birthday":"01/02/1990","first_name":"Ann","last_name":"Lee"},
        {"id":2,"name":["not","text"],"first_name":7},
        {"name":"no id"},
        "a string",
        [1,2],
        {"id":{"nested":true},"name":"odd id"},
        {"id":"../x","name":"Kept\u0000Name","extra":{"deep":[1,{"a":2}]}}
    ],"paging":{"next":"https://example.test/next"}})");
    ASSERT_TRUE(mixed);
    // Of seven entries the first, second and last stay. Those without an id, with an object as id,
    // or that are not objects at all are skipped.
    ASSERT_EQ(mixed->size(), 3u);
    EXPECT_EQ((*mixed)[0].name, "Ann");
    EXPECT_EQ((*mixed)[0].birthday, "01/02/1990");
    EXPECT_EQ((*mixed)[1].id, "2"); // a number id is its digits
    EXPECT_EQ((*mixed)[1].name, "");
    // A number is turned into text for the id alone; in a name field any value that is not text
    // becomes empty.
    EXPECT_EQ((*mixed)[1].first_name, "");
    EXPECT_EQ((*mixed)[2].id, "../x"); // kept as a friend, but no file for it
    EXPECT_FALSE(svc::isSafeId((*mixed)[2].id));
    EXPECT_EQ((*mixed)[2].name, "KeptName");

    // 100,000 friends: the first 5000 are kept.
    std::string huge = R"({"data":[)";
    for (int i = 0; i < 100000; ++i) {
        huge += i ? R"(,{"id":")" : R"({"id":")";
        huge += std::to_string(i);
        huge +=
            R"(","name":"Friend Number","birthday":"01/01/1990","first_name":"Friend","last_name":"Number"})";
    }
    huge += "]}";
    auto many = svc::parseFriends(huge);
    ASSERT_TRUE(many);
    ASSERT_EQ(many->size(), 5000u);
    EXPECT_EQ(many->front().id, "0");
    // Ids count up from 0 in the order sent, so 4999 at the end shows that the cut keeps the front
    // of the list and its order.
    EXPECT_EQ(many->back().id, "4999");

    EXPECT_FALSE(svc::parseProfile("<html>"));
    auto me = svc::parseProfile(R"({"id":"100001","name":"Pat\u0007 Player","gender":false})");
    ASSERT_TRUE(me);
    EXPECT_EQ(me->id, "100001");
    EXPECT_EQ(me->name, "Pat Player");
    EXPECT_EQ(me->gender, "");
}

TEST_F(ServiceHarness, ScriptedFakeAnswersOnALaterFrameLikeTheRealOne) {
    svc::FakeSocialNetwork fb(*engine);
    fb.answer("GET", "me", R"({"id":"7","name":"Fake"})");
    std::vector<SocialEvent> got;
    fb.login(
        "123",
        [&](const SocialEvent& e) {
            got.push_back(e);
            // A request made from inside the login callback must work, as a game would do it
            // there. Its answer comes a frame later, hence two steps below: the first brings the
            // login, the second the profile.
            if (e.phase == "login") fb.request("me", "GET", {});
        },
        kFriendsPermissions);
    EXPECT_TRUE(got.empty());
    engine->step(0);
    engine->step(0);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1].response, R"({"id":"7","name":"Fake"})");
    EXPECT_FALSE(got[1].isError);
    // Holds photo answers back until release(), so a test can look at the state while a download
    // is still under way.
    fb.holdPhotos = true;
    std::optional<svc::PhotoResult> photo;
    fb.downloadPhoto("7/picture", (dir / "7.png").string(), [&](const svc::PhotoResult& r) { photo = r; });
    run(3000);
    EXPECT_FALSE(photo);
    fb.release();
    engine->step(0);
    ASSERT_TRUE(photo);
    EXPECT_FALSE(photo->isError);
    EXPECT_TRUE(fs::exists(dir / "7.png"));
}

TEST_F(GraphTest, ASignInUnderWayEndsQuietlyWhicheverGoesFirstTheNetworkObjectOrTheEngine) {
    auto fb = make();
    login(*fb);
    ASSERT_TRUE(runUntil([&] { return fb->loginPanel() != nullptr; }));
    auto panel = fb->loginPanel();
    fb.reset(); // the object goes: its panel and its polling with it, and nobody is told
    EXPECT_TRUE(panel->removed());
    // Read after the client has gone, so a poll sent before that is not counted against it.
    const int polls = server.polls();
    run(5000);
    EXPECT_EQ(server.polls(), polls);
    EXPECT_TRUE(events.empty());

    // The game's session may outlive the engine: a sign-in with a poll in flight survives it.
    server.delay("POST device/login_status", 300);
    fb = make();
    login(*fb);
    // The old count serves as the mark: anything above it is a poll of the new sign-in.
    ASSERT_TRUE(runUntil([&] { return server.polls() > polls; }));
    // From here on the harness's own helpers cannot be used, since they step the engine. The
    // fixture's destructor resets the pointer again, which does nothing on an empty one.
    engine.reset();
    fb.reset();
    EXPECT_TRUE(events.empty());
}

TEST_F(GraphTest, APlantedTokenFileIsIgnoredWithoutWaitingForIt) {
    const fs::path victim = dir / "victim";
    std::ofstream(victim) << "fake-access-token\n";
    const std::vector<std::pair<const char*, std::function<void()>>> plants = {
        {"a fifo", [&] { ASSERT_EQ(::mkfifo(tokenFile().c_str(), 0600), 0); }},
        {"a link to someone else's token", [&] { fs::create_symlink(victim, tokenFile()); }},
    };
    for (const auto& [what, plant] : plants) {
        SCOPED_TRACE(what);
        fs::create_directories(tokenFile().parent_path());
        // Clears what the pass before planted. Removing a symbolic link deletes the link and not
        // the file it points to.
        fs::remove(tokenFile());
        plant();
        // Opening a fifo for reading normally blocks until someone opens it for writing, and
        // nobody does here. The client is therefore built on a second thread and must be ready
        // within five seconds.
        auto made = std::async(std::launch::async, [&] { return make()->hasToken(); });
        ASSERT_EQ(made.wait_for(std::chrono::seconds(5)), std::future_status::ready);
        // The linked file holds a token that would count if it were read, so false here means that
        // the link was not followed.
        EXPECT_FALSE(made.get());
    }
}
