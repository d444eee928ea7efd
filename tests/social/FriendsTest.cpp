// Friends as customers: the social session (facebookUtil) played through the menu, the day and
// the sign-out against the loopback Graph fake, and the parts that need a slow or hostile network
// against the scripted plug-in.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sqlite3.h>

#include <filesystem>
#include <set>

#include "game/datas/IFriends.hpp"
#include "game/facebookUtil.hpp"
#include "social/SocialGame.hpp"
#include "support/SocialFakes.hpp"
#include "support/TestSupport.hpp"

using namespace grubbly;
using socialtest::SocialGame;
using testsupport::Game;
namespace fs = std::filesystem;

namespace {

fs::path caches(Game& g) {
    return g.engine->platform().cachesDir();
}
fs::path tokenFile(Game& g) {
    return fs::path(g.engine->platform().documentsDir()) / "facebook-token";
}

long long friendRows(Game& g) {
    sqlite3* raw = nullptr;
    const std::string file = (fs::path(g.engine->platform().documentsDir()) / "data.db").string();
    long long n = -1;
    if (sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(raw, "SELECT COUNT(*) FROM friendsTable", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            n = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
    }
    sqlite3_close(raw);
    return n;
}

void skipPrompts(Game& g) {
    for (int i = 1; i <= 12; ++i)
        g.db().setTutorialRan(i);
}

// The two halves of the sign-in, as the menu and the store chain them; true once both completed.
bool signIn(Game& g, double maxMs = 5000) {
    bool done = false;
    facebookUtil* fb = g.state->fbUtil.get(); // the plug-in keeps the listener: no owning copy in it
    fb->fetchOwnInfo([&done, fb] { fb->fetchAllFriendsJson([&done] { done = true; }); });
    g.runUntil([&] { return done; }, maxMs);
    return done;
}

} // namespace

// What a player sees end to end: Connect shows the code, the network confirms, the profile, the
// friends and the gift are stored; the next start is still signed in and the day's customers are
// those friends with their photos; signing out revokes, forgets the token and the friends.
TEST(Friends, SignInFromTheMenuThenARestartThenASignOut) {
    SocialGame s;
    s.toMenu();
    ASSERT_TRUE(s.g().find("signIn"));
    s.g().tap(s.connectButton());
    ASSERT_TRUE(s.g().runUntil([&] { return s.network().loginPanel() != nullptr; }, 3000));
    EXPECT_TRUE(s.g().find("userCode"));
    s.graph.authorise();
    ASSERT_TRUE(s.g().runUntil([&] { return s.g().find("signOut") != nullptr; }, 6000));

    auto& db = s.g().db();
    EXPECT_TRUE(db.isFacebookLogin());
    EXPECT_EQ(db.settings().value("ownId", ""), "100001");
    EXPECT_EQ(db.settings().value("ownName", ""), "Pat Player");
    EXPECT_FALSE(db.settings().contains("ownGender")); // never asked for
    for (const char* id : {"200001", "200002", "200003"})
        EXPECT_TRUE(db.getFriendData(id)) << id;
    EXPECT_TRUE(s.g().owns("ingredient_5"));
    EXPECT_TRUE(s.toastShows(s.g().state->i18n("success")));
    ASSERT_TRUE(s.g().runUntil([&] { return fs::exists(caches(s.g()) / "100001.png"); }, 2000));
    struct stat st {};
    ASSERT_EQ(::stat(tokenFile(s.g()).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // One page here, asked with the fields the save keeps.
    auto friendsAsked = s.graph.seenAt("GET", "me/friends");
    ASSERT_EQ(friendsAsked.size(), 1u);
    EXPECT_EQ(friendsAsked[0].params["limit"], "5000");
    EXPECT_EQ(friendsAsked[0].params["fields"], "name,birthday,first_name,last_name");

    // Next start: signed in with no traffic, and the friends come to eat.
    auto& g = s.restart();
    const std::size_t seenBefore = s.graph.seen().size();
    skipPrompts(g);
    s.toMenu();
    EXPECT_TRUE(g.find("signOut"));
    auto& day = g.startDay();
    ASSERT_TRUE(g.runUntil([&] { return day.friends.size() == 10; }, 4000));
    for (const auto& f : day.friends) {
        EXPECT_FALSE(f->getFbId().empty());
        EXPECT_TRUE(fs::exists(caches(g) / (f->getFbId() + ".png")));
    }
    const auto seen = s.graph.seen();
    EXPECT_GT(seen.size(), seenBefore);
    std::set<std::string> photos;
    for (std::size_t i = seenBefore; i < seen.size(); ++i) { // the photos, nothing else, each once
        EXPECT_TRUE(seen[i].path.size() > 8 &&
                    seen[i].path.compare(seen[i].path.size() - 8, 8, "/picture") == 0)
            << seen[i].method << " " << seen[i].path;
        EXPECT_TRUE(photos.insert(seen[i].path).second) << seen[i].path;
    }

    // Sign-out from the menu: revoked, then the save and the token forget it all.
    s.toMenu();
    g.tap(s.connectButton());
    g.run(600); // zoomed in, and settled
    ASSERT_EQ(g.overlay(), "confirmLogoutOverlay");
    g.tap(g.engine->contentWidth() / 2, g.engine->contentHeight() / 2 + 70, 30, 30);
    ASSERT_TRUE(g.runUntil([&] { return !g.db().isFacebookLogin(); }, 3000));
    g.run(400);
    EXPECT_EQ(s.graph.seenAt("DELETE", "me/permissions").size(), 1u);
    EXPECT_TRUE(g.db().isEmpty());
    EXPECT_FALSE(fs::exists(tokenFile(g)));
    EXPECT_TRUE(g.find("signIn"));
    EXPECT_FALSE(g.state->fbUtil->getRandomFriend());
}

// Every way the network's own sign-in can end without a player: "loginfailed", nothing stored,
// the form as it was.
TEST(Friends, ExpiredRefusedOrCancelledSignInsStoreNothing) {
    for (const std::string how : {"expired", "denied", "cancel"}) {
        SCOPED_TRACE(how);
        SocialGame s;
        if (how != "cancel") s.graph.queuePolls({"pending", how});
        s.toMenu();
        s.g().tap(s.connectButton());
        ASSERT_TRUE(s.g().runUntil([&] { return s.network().loginPanel() != nullptr; }, 3000));
        if (how == "cancel") {
            ASSERT_TRUE(s.g().tapNamed("cancel"));
        }
        ASSERT_TRUE(s.g().runUntil([&] { return !s.network().isSigningIn(); }, 5000));
        s.g().run(100);
        EXPECT_TRUE(s.toastShows(s.g().state->i18n("loginfailed")));
        EXPECT_TRUE(s.g().find("signIn"));
        EXPECT_FALSE(s.g().db().isFacebookLogin());
        EXPECT_FALSE(s.g().db().settings().contains("ownId"));
        EXPECT_FALSE(s.g().owns("ingredient_5"));
        EXPECT_TRUE(s.graph.seenAt("GET", "me").empty());
    }
}

// A player with no friends is signed in with an empty table; the next sign-in reads the profile
// again (the table is empty) but not the friends (the flag is set).
TEST(Friends, EmptyFriendsListSetsTheFlagAndTheNextSignInAsksAgain) {
    auto o = socialtest::quickGraph();
    o.autoAuthorise = true;
    o.friends = 0;
    SocialGame s(o);
    ASSERT_TRUE(signIn(s.g()));
    EXPECT_TRUE(s.g().db().isFacebookLogin());
    EXPECT_TRUE(s.g().db().isEmpty());
    ASSERT_TRUE(signIn(s.g()));
    EXPECT_EQ(s.graph.seenAt("GET", "me").size(), 2u);
    EXPECT_EQ(s.graph.seenAt("GET", "me/friends").size(), 1u);
    EXPECT_EQ(s.graph.seenAt("POST", "device/login").size(), 1u); // the token was kept
}

// Replies that are not what they should be: nothing crashes, nothing half-stored, and a list of
// any length keeps its first 5000.
TEST(Friends, BrokenOrHugeFriendListsAreHandled) {
    std::string huge = R"({"data":[)";
    for (int i = 0; i < 100000; ++i) {
        nlohmann::json f = {{"id", std::to_string(300000 + i)}, {"name", "F " + std::to_string(i)}};
        if (i) huge += ",";
        huge += f.dump();
    }
    huge += "]}";
    struct Case {
        const char* what;
        std::string body;
        bool signedIn;
        long long stored;
    } cases[] = {
        {"not JSON", "<html>oops</html>", false, 0},
        {"no data", R"({"paging":{}})", false, 0},
        {"fields of the wrong kind",
         R"({"data":[{"id":7,"name":["x"]},{"id":{"a":1}},"junk",{"id":"8","name":"Bo\u0007b"}]})", true, 2},
        {"100,000 friends", huge, true, 5000},
        // Paging links: one that goes round in circles ends when a page brings no one new (and
        // goes with this session's token, not the one it names); one to another host is not
        // followed (the token would go with it), and the list is not kept.
        {"a next page that is this one again",
         R"({"data":[{"id":"8","name":"Bob"}],)"
         R"("paging":{"next":"{GRAPH}/me/friends?access_token=someone-elses&after=8"}})",
         true, 1},
        {"a next page elsewhere",
         R"({"data":[{"id":"8","name":"Bob"}],"paging":{"next":"https://graph.example.com/me/friends?after=8"}})",
         false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto o = socialtest::quickGraph();
        o.autoAuthorise = true;
        SocialGame s(o);
        std::string body = c.body;
        if (const auto at = body.find("{GRAPH}"); at != std::string::npos) body.replace(at, 7, s.graph.url());
        s.graph.setFriendsBody(body);
        facebookUtil* fb = s.g().state->fbUtil.get();
        bool done = false;
        fb->fetchOwnInfo([&done, fb] { fb->fetchAllFriendsJson([&done] { done = true; }); });
        const std::string failed = s.g().state->i18n("loginfailed");
        s.g().runUntil([&] { return done || s.toastShows(failed); }, 8000);
        EXPECT_EQ(done, c.signedIn);
        EXPECT_EQ(s.g().db().isFacebookLogin(), c.signedIn);
        EXPECT_EQ(friendRows(s.g()), c.stored);
        if (c.stored == 2 || c.stored == 1) {
            EXPECT_EQ(s.g().db().getFriendData("8")->name.value_or(""), "Bob");
        }
        EXPECT_LE(s.graph.seenAt("GET", "me/friends").size(), 2u);
    }
}

// Signing out completes on this device whatever the network answers the revocation: the flag,
// the friends, who the player was, the token and the photos go at once; the failure is logged
// without the token; the next start is signed out and Connect asks the network again. The
// sign-in's ingredient is the save's, once: taken away by a new game, it does not come back.
TEST(Friends, ASignOutCompletesOnTheDeviceWhateverTheNetworkAnswers) {
    struct Case {
        const char* what;
        int status;
        const char* body;
    } cases[] = {
        {"a server error", 500, R"({"error":{"message":"try later","code":2}})"},
        {"a token it calls invalid", 400,
         R"({"error":{"message":"Invalid OAuth access token.","code":190}})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto o = socialtest::quickGraph();
        o.autoAuthorise = true;
        SocialGame s(o);
        s.toMenu();
        s.g().tap(s.connectButton());
        ASSERT_TRUE(s.g().runUntil([&] { return s.g().find("signOut") != nullptr; }, 6000));
        auto& g = s.g();
        ASSERT_TRUE(g.owns("ingredient_5"));
        bool photo = false;
        g.state->fbUtil->getFriendImage("200001", [&](const FriendImageResult& r) { photo = !r.isError; });
        ASSERT_TRUE(g.runUntil([&] { return photo && fs::exists(caches(g) / "100001.png"); }, 3000));
        ASSERT_TRUE(g.db().resetGame()); // a new game: the ingredient is gone, the sign-in stays
        ASSERT_FALSE(g.owns("ingredient_5"));

        s.graph.override("DELETE me/permissions", c.status, c.body);
        testsupport::LogCapture log;
        g.tap(s.connectButton());
        g.run(600);
        ASSERT_EQ(g.overlay(), "confirmLogoutOverlay");
        g.tap(g.engine->contentWidth() / 2, g.engine->contentHeight() / 2 + 70, 30, 30);
        g.run(400);
        EXPECT_TRUE(g.find("signIn"));
        EXPECT_FALSE(g.db().isFacebookLogin());
        EXPECT_EQ(friendRows(g), 0);
        for (const char* key : {"ownId", "ownName", "ownGender"})
            EXPECT_FALSE(g.db().settings().contains(key)) << key;
        EXPECT_FALSE(fs::exists(tokenFile(g)));
        EXPECT_FALSE(fs::exists(caches(g) / "100001.png"));
        EXPECT_FALSE(fs::exists(caches(g) / "200001.png"));
        EXPECT_FALSE(s.network().hasToken());
        EXPECT_FALSE(s.network().isSigningIn()); // no sign-in panel to sign out
        ASSERT_TRUE(g.runUntil([&] { return log.contains("did not confirm the revocation"); }, 2000));
        for (const auto& line : log.lines)
            for (const auto& secret : {o.accessToken, o.clientToken})
                EXPECT_EQ(line.find(secret), std::string::npos) << line;
        EXPECT_EQ(s.graph.seenAt("DELETE", "me/permissions").size(), 1u);

        // The next start knows nothing of it; Connect goes to the network, and pays nothing again.
        g.db().setFacebookLiked(); // no like prompt over the menu next time
        g.db().setTwitterLiked();
        auto& next = s.restart();
        s.toMenu();
        ASSERT_TRUE(next.find("signIn"));
        EXPECT_FALSE(next.state->fbUtil->getRandomFriend());
        if (next.tapNamed("entrance")) next.run(1500); // the doors of a fresh start open first
        next.tap(s.connectButton());
        ASSERT_TRUE(next.runUntil([&] { return s.network().loginPanel() != nullptr; }, 3000));
        ASSERT_TRUE(next.runUntil([&] { return next.find("signOut") != nullptr; }, 6000));
        EXPECT_EQ(s.graph.seenAt("POST", "device/login").size(), 2u);
        EXPECT_FALSE(next.owns("ingredient_5"));
        EXPECT_EQ(friendRows(next), 3);
    }
}

// The network may answer the friends in pages: every page is followed, with this session's
// token, up to the 5000 kept.
TEST(Friends, EveryPageOfTheFriendsIsReadUpToTheFiveThousandKept) {
    struct Case {
        int friends, pageSize;
        long long stored;
        std::size_t asked; // me/friends requests
    } cases[] = {{100, 25, 100, 4}, {5100, 1000, 5000, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.friends);
        auto o = socialtest::quickGraph();
        o.autoAuthorise = true;
        o.friends = c.friends;
        o.pageSize = c.pageSize;
        SocialGame s(o);
        ASSERT_TRUE(signIn(s.g(), 8000));
        EXPECT_EQ(friendRows(s.g()), c.stored);
        EXPECT_TRUE(s.g().db().getFriendData(std::to_string(200001 + c.stored - 1)));
        const auto asked = s.graph.seenAt("GET", "me/friends");
        ASSERT_EQ(asked.size(), c.asked);
        for (std::size_t i = 0; i < asked.size(); ++i) {
            EXPECT_EQ(asked[i].params.at("access_token"), o.accessToken);
            EXPECT_EQ(asked[i].params.count("after"), i ? 1u : 0u);
            EXPECT_EQ(asked[i].params.at("fields"), "name,birthday,first_name,last_name");
        }
    }
}

// A kept token got for posting lacks the friends: Connect sees that in "me/permissions" and asks
// the network again for them. A kept token that has them needs no second asking.
TEST(Friends, AKeptTokenWithoutTheFriendsPermissionIsAskedForItAgain) {
    auto o = socialtest::quickGraph();
    o.autoAuthorise = true;
    SocialGame s(o);
    auto& g = s.g();
    bool posted = false;
    g.state->fbUtil->facebook->login(o.appId, [&](const svc::SocialEvent& e) { posted = e.phase == "login"; },
                                     {"publish_stream", "publish_actions"});
    ASSERT_TRUE(g.runUntil([&] { return posted; }, 4000));
    ASSERT_EQ(s.graph.granted(), (std::set<std::string>{"publish_actions", "publish_stream"}));

    s.toMenu();
    g.tap(s.connectButton());
    ASSERT_TRUE(g.runUntil([&] { return g.find("signOut") != nullptr; }, 8000));
    const auto logins = s.graph.seenAt("POST", "device/login");
    ASSERT_EQ(logins.size(), 2u);
    EXPECT_EQ(logins[1].params.at("scope"), "publish_actions,email,user_friends");
    EXPECT_EQ(s.graph.seenAt("GET", "me/permissions").size(), 1u);
    EXPECT_EQ(friendRows(g), 3);
    EXPECT_TRUE(g.owns("ingredient_5"));

    // Signed out on the save only, the token kept with everything: no panel this time.
    ASSERT_TRUE(g.db().logout());
    ASSERT_TRUE(signIn(g));
    EXPECT_EQ(s.graph.seenAt("POST", "device/login").size(), 2u);
    EXPECT_EQ(s.graph.seenAt("GET", "me/permissions").size(), 2u);
    EXPECT_EQ(friendRows(g), 3);
}

// Photos: a cached one answers at once with no request and no wait; one slower than 3000 ms
// answers with an error exactly once and its late file serves the next request; ids that could
// step out of the caches folder never name a file.
TEST(Friends, PhotoRaceCacheAndUnsafeIds) {
    Game g{testsupport::onDevice()};
    auto fakes = testsupport::useSocialFakes(g);
    auto& fb = *g.state->fbUtil;
    std::vector<FriendImageResult> answers;
    auto record = [&](const FriendImageResult& r) { answers.push_back(r); };

    testsupport::cachedFriend(g, "1001", "Ann");
    fb.getFriendImage("1001", record);
    ASSERT_EQ(answers.size(), 1u); // at once
    EXPECT_FALSE(answers[0].isError);
    EXPECT_EQ(answers[0].filename, "1001.png");
    EXPECT_TRUE(fakes.network->callsOf("download").empty());

    answers.clear();
    fakes.network->holdPhotos = true;
    fb.getFriendImage("1002", record);
    g.run(2900);
    EXPECT_TRUE(answers.empty());
    g.run(200);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(answers[0].isError);
    fakes.network->release();
    g.run(100);
    EXPECT_EQ(answers.size(), 1u); // the late download is not passed on
    EXPECT_TRUE(fs::exists(caches(g) / "1002.png"));
    fb.getFriendImage("1002", record);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_FALSE(answers[1].isError);
    EXPECT_EQ(fakes.network->callsOf("download").size(), 1u);
    EXPECT_EQ(fakes.network->callsOf("download")[0].path, "1002/picture?width=100&height=100");

    answers.clear();
    const std::string unsafe[] = {"../../Documents/data", "a/b",        "", "..", "x y",
                                  std::string(65, '1'),   "caf\xc3\xa9"};
    for (const auto& id : unsafe)
        fb.getFriendImage(id, record);
    fb.getFriendImage("../escape"); // the own photo's form: no completion
    EXPECT_EQ(answers.size(), std::size(unsafe));
    for (const auto& a : answers)
        EXPECT_TRUE(a.isError);
    EXPECT_EQ(fakes.network->callsOf("download").size(), 1u);
    for (const auto& e : fs::directory_iterator(caches(g)))
        EXPECT_EQ(e.path().extension(), ".png") << e.path();
}

// The shipped keys have no app id: a save signed in before asks the network for no photo (a
// failing name lookup would hold the frames), and its customers come without faces.
TEST(Friends, WithoutAnAppIdNoPhotoIsAskedFor) {
    Game g{testsupport::onDevice()};
    auto fakes = testsupport::useSocialFakes(g);
    grubbly::facebookUtil::Options o;
    o.cachesDir = g.engine->platform().cachesDir();
    grubbly::facebookUtil fb(*g.engine, g.db(), fakes.network, g.state->i18n, o);
    g.db().insertFriends({{"1003", "Bea", std::nullopt, std::nullopt, std::nullopt}});
    std::vector<FriendImageResult> answers;
    fb.getFriendImage("1003", [&](const FriendImageResult& r) { answers.push_back(r); });
    fb.getFriendImage("1004");
    ASSERT_EQ(answers.size(), 1u); // at once
    EXPECT_TRUE(answers[0].isError);
    g.run(100);
    EXPECT_TRUE(fakes.network->callsOf("download").empty());
    testsupport::cachedFriend(g, "1005", "Cal"); // a photo already there still shows
    answers.clear();
    fb.getFriendImage("1005", [&](const FriendImageResult& r) { answers.push_back(r); });
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_FALSE(answers[0].isError);
}

// Ten customers made at once ask for three friends' photos: one download per face, and each
// asker hears the answer of it (or its own wait running out).
TEST(Friends, OneDownloadPerFaceAtATime) {
    Game g{testsupport::onDevice()};
    auto fakes = testsupport::useSocialFakes(g);
    auto& fb = *g.state->fbUtil;
    fakes.network->holdPhotos = true;
    std::vector<FriendImageResult> answers;
    for (int i = 0; i < 10; ++i)
        fb.getFriendImage(std::to_string(2001 + i % 3),
                          [&](const FriendImageResult& r) { answers.push_back(r); });
    fb.getFriendImage("2001"); // the own photo's form joins too
    ASSERT_EQ(fakes.network->callsOf("download").size(), 3u);
    fakes.network->release();
    g.run(100);
    ASSERT_EQ(answers.size(), 10u);
    for (const auto& a : answers)
        EXPECT_FALSE(a.isError);
    // Once it is there, nobody downloads it again; after a failure the next asker tries afresh.
    fakes.network->holdPhotos = false;
    fakes.network->photoFails = true;
    fb.getFriendImage("2001", [&](const FriendImageResult& r) { answers.push_back(r); });
    fb.getFriendImage("2004", [&](const FriendImageResult& r) { answers.push_back(r); });
    fb.getFriendImage("2004", [&](const FriendImageResult& r) { answers.push_back(r); });
    g.run(100);
    fb.getFriendImage("2004", [&](const FriendImageResult& r) { answers.push_back(r); });
    g.run(100);
    ASSERT_EQ(answers.size(), 14u);
    EXPECT_FALSE(answers[10].isError);
    EXPECT_TRUE(answers[11].isError && answers[12].isError && answers[13].isError);
    EXPECT_EQ(fakes.network->callsOf("download").size(), 5u);
}

// The sign-in flow's toasts replace each other: "callingallfriends" stays until "success".
TEST(Friends, TheFlowsToastStaysUntilTheNextReplacesIt) {
    Game g{testsupport::onDevice()};
    auto fakes = testsupport::useSocialFakes(g);
    fakes.network->answer("GET", "me/friends", R"({"data":[{"id":"5","name":"Eve"}]})");
    fakes.network->holdRequests = true;
    bool done = false;
    g.state->fbUtil->fetchAllFriendsJson([&] { done = true; });
    g.run(4000); // long past any self-hiding toast
    const std::string calling = g.state->i18n("callingallfriends");
    auto shows = [&](const std::string& text) {
        int n = 0;
        for (const auto& c : g.engine->toastLayer().children())
            if (auto* grp = dynamic_cast<eng::Group*>(c.get()))
                for (const auto& t : grp->children())
                    if (auto* label = dynamic_cast<eng::Text*>(t.get()); label && label->text() == text) ++n;
        return n;
    };
    EXPECT_EQ(shows(calling), 1);
    fakes.network->release();
    g.run(100);
    EXPECT_TRUE(done);
    EXPECT_EQ(shows(calling), 0);
    EXPECT_EQ(shows(g.state->i18n("success")), 1);
}
