// Posting for the daily reward: the report's buttons and the free-coins board against the
// loopback fakes (device sign-in, the PIN, signed statuses), and the box, the locks and the
// refusals against the scripted plug-ins.
#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/platform/DesktopPlatform.hpp"
#include "engine/widgets/TextBox.hpp"
#include "game/config/format.hpp"
#include "game/helpers/socialhelper.hpp"
#include "game/i18n/translate.hpp"
#include "game/scenes/enhance.hpp"
#include "social/SocialGame.hpp"
#include "support/FaultVfs.hpp"
#include "support/SocialFakes.hpp"

using namespace grubbly;
using nlohmann::json;
using socialtest::SocialGame;
using testsupport::Game;

namespace {

constexpr const char* kReward = "You are rewarded G$1,000!";

eng::Group& sceneView(Game& g) {
    return g.engine->scenes().current()->view();
}
std::shared_ptr<eng::Group> box(Game& g) {
    return socialhelper::socialBox(sceneView(g));
}
eng::TextBox* boxText(Game& g) {
    return box(g) ? dynamic_cast<eng::TextBox*>(g.find("postText")) : nullptr;
}
bool noticeShows(Game& g, const std::string& text) {
    for (const auto& c : sceneView(g).children())
        if (c->name == "postedNotice" && !c->removed())
            for (const auto& t : static_cast<eng::Group&>(*c).children())
                if (auto* label = dynamic_cast<eng::Text*>(t.get()); label && label->text() == text)
                    return true;
    return false;
}
// The box's post button, once the box is up.
bool post(Game& g) {
    if (!g.runUntil([&] { return box(g) != nullptr; }, 4000)) return false;
    return g.tapNamed("postButton");
}

void toReport(Game& g) {
    for (int i = 1; i <= 12; ++i)
        g.db().setTutorialRan(i);
    g.engine->scenes().gotoScene("endOfDay", {"crossFade", 400, nlohmann::json{{"dailyEarning", 10}}});
    g.run(1600);
    ASSERT_EQ(g.scene(), "endOfDay");
}

} // namespace

// The whole loop a player plays: a feed post from the report (the device sign-in first, the text
// edited), a second one the same day, a status through the PIN, the free-coins page, and the next
// calendar day a few minutes later.
TEST(Sharing, ReportAndFreeCoinsPostsPayOncePerDayAndNetwork) {
    auto o = socialtest::quickGraph();
    o.autoAuthorise = true;
    SocialGame s(o, testsupport::localNoon(2026, 6, 1) + (11 * 60 + 54) * 60); // 23:54
    auto& g = s.g();
    toReport(g);
    const long long start = g.db().getTotalCash();
    const std::string link = "https://example.test/grubbly";

    ASSERT_TRUE(g.tapNamed("fb"));
    ASSERT_TRUE(g.runUntil([&] { return box(g) != nullptr; }, 4000)); // signed in on the way
    ASSERT_NE(boxText(g), nullptr);
    const std::string message = g.state->i18n.format("fbienjoyplaying", link);
    EXPECT_EQ(boxText(g)->text(), message);
    g.tap(Game::centreOf(*boxText(g)));
    g.engine->injectTextInput(" Yum!"); // the caret is at the end
    ASSERT_TRUE(g.tapNamed("postButton"));
    ASSERT_TRUE(g.runUntil([&] { return noticeShows(g, "Posted to Facebook"); }, 3000));
    EXPECT_FALSE(box(g));
    EXPECT_EQ(g.db().getTotalCash(), start + 1000);
    EXPECT_TRUE(s.toastShows(kReward));
    auto feed = s.graph.seenAt("POST", "me/feed");
    ASSERT_EQ(feed.size(), 1u);
    EXPECT_EQ(feed[0].params["message"], message + " Yum!");
    EXPECT_EQ(feed[0].params["name"], "Grubbly");
    EXPECT_EQ(feed[0].params["link"], link);
    EXPECT_EQ(feed[0].params["caption"], g.state->i18n("fbcaption"));
    EXPECT_EQ(feed[0].params.count("description"), 0u);

    // The same day again: posted, not paid.
    g.run(3000);
    ASSERT_TRUE(g.tapNamed("fb"));
    ASSERT_TRUE(post(g));
    ASSERT_TRUE(g.runUntil([&] { return noticeShows(g, "Posted to Facebook"); }, 3000));
    EXPECT_EQ(s.graph.seenAt("POST", "me/feed").size(), 2u);
    EXPECT_EQ(g.db().getTotalCash(), start + 1000);
    EXPECT_FALSE(s.toastShows(kReward));

    // The microblog pays separately; its status carries the signed text.
    ASSERT_TRUE(g.tapNamed("tweet"));
    s.enterPin("1234567");
    ASSERT_TRUE(post(g));
    ASSERT_TRUE(g.runUntil([&] { return noticeShows(g, "Posted to Twitter"); }, 3000));
    EXPECT_EQ(s.microblog.statuses(), std::vector<std::string>{g.state->i18n.format("ienjoyplaying", link)});
    EXPECT_EQ(s.microblog.badSignatures(), 0);
    EXPECT_EQ(g.db().getTotalCash(), start + 2000);

    // The free-coins page, the same day: the box goes when the answer is back, nothing is paid.
    g.go("enhance", {{"item", "free"}}, 600);
    ASSERT_TRUE(g.find("socialBoard"));
    ASSERT_TRUE(g.tapNamed("boardFacebook"));
    ASSERT_TRUE(post(g));
    ASSERT_TRUE(g.runUntil([&] { return s.graph.seenAt("POST", "me/feed").size() == 3; }, 3000));
    g.run(100);
    EXPECT_EQ(s.graph.seenAt("POST", "me/feed")[2].params["message"], g.state->i18n("managemessage"));
    EXPECT_EQ(g.db().getTotalCash(), start + 2000);

    // A few minutes later it is another day.
    g.run(7 * 60 * 1000);
    ASSERT_TRUE(g.tapNamed("boardTwitter"));
    ASSERT_TRUE(post(g)); // authorised in this run already
    ASSERT_TRUE(g.runUntil([&] { return g.db().getTotalCash() == start + 3000; }, 3000));
    EXPECT_EQ(s.microblog.statuses().back(),
              g.state->i18n("managemessage") + " " + link + " #Grubbly #Quillon #Games");
    g.run(100);
    ASSERT_NE(g.current<EnhanceScene>(), nullptr);
    EXPECT_EQ(g.current<EnhanceScene>()->cashText->text(), formatPrice(start + 3000));
}

// Today's network refuses every app's feed post for want of permission: the report's post opens
// the network's share page for the game's link instead, says nothing of a failure, and pays
// nothing, since no post was confirmed.
TEST(Sharing, AFeedTheNetworkRefusesOpensItsSharePageAndPaysNothing) {
    auto o = socialtest::quickGraph();
    o.autoAuthorise = true;
    o.grantsPublishing = false;
    SocialGame s(o);
    auto& g = s.g();
    toReport(g);
    const long long cash = g.db().getTotalCash();
    auto& platform = dynamic_cast<eng::DesktopPlatform&>(g.engine->platform());
    const std::string share = "https://www.facebook.com/dialog/share?app_id=123456789012345&display=page"
                              "&href=https%3A%2F%2Fexample.test%2Fgrubbly";
    auto opened = [&] {
        const auto& links = platform.openedLinks();
        return std::count(links.begin(), links.end(), share);
    };
    ASSERT_TRUE(g.tapNamed("fb"));
    ASSERT_TRUE(post(g));
    ASSERT_TRUE(g.runUntil([&] { return opened() == 1; }, 3000));
    g.run(100);
    EXPECT_EQ(s.graph.seenAt("POST", "me/feed").size(), 1u);
    EXPECT_EQ(g.db().getTotalCash(), cash);
    EXPECT_FALSE(g.db().settings().value("fbPost", json(false)).is_number());
    EXPECT_FALSE(noticeShows(g, "Posted to Facebook"));
    EXPECT_FALSE(s.toastShows(g.state->i18n("postfailed")));
    EXPECT_FALSE(s.toastShows(kReward));
    // Any other refusal is a failure, told as such, and opens nothing.
    s.graph.override("POST me/feed", 500, R"({"error":{"message":"try later","code":2}})");
    g.run(5000);
    ASSERT_TRUE(g.tapNamed("fb"));
    ASSERT_TRUE(post(g));
    ASSERT_TRUE(g.runUntil([&] { return s.toastShows(g.state->i18n("postfailed")); }, 3000));
    EXPECT_EQ(opened(), 1);
    EXPECT_EQ(g.db().getTotalCash(), cash);
    EXPECT_EQ(socialhelper::shareDialogLink("", "https://example.test/g"), "");
    EXPECT_EQ(socialhelper::shareDialogLink("1", ""), "");
}

namespace {

// A recording listener for the helper's own calls.
struct Results {
    std::vector<socialhelper::PostResult> got;
    socialhelper::PostListener listener() {
        return [this](const socialhelper::PostResult& r) { got.push_back(r); };
    }
};

} // namespace

// The board: a second tap within 5000 ms does nothing (a refused sign-in included); after that
// the button works again.
TEST(Sharing, BoardButtonsAreLockedForFiveSeconds) {
    Game g{testsupport::onDevice()};
    auto fakes = testsupport::useSocialFakes(g);
    fakes.network->loginOutcome = "loginFailed";
    fakes.microblog->authorisation = "cancel"; // no box in the way of the next taps
    g.db().setTutorialRan(10);
    g.db().setTutorialRan(11);
    g.go("enhance", {{"item", "free"}}, 600);
    ASSERT_TRUE(g.tapNamed("boardFacebook"));
    g.run(200);
    EXPECT_EQ(fakes.network->callsOf("login").size(), 1u);
    EXPECT_FALSE(box(g)); // refused: no box, nothing reported, but the player is told
    EXPECT_TRUE(socialtest::toastShows(g, g.state->i18n("loginfailed")));
    g.run(4000);
    ASSERT_TRUE(g.tapNamed("boardFacebook"));
    g.run(200);
    EXPECT_EQ(fakes.network->callsOf("login").size(), 1u);
    ASSERT_TRUE(g.tapNamed("boardTwitter")); // its own lock
    g.run(200);
    EXPECT_EQ(fakes.microblog->tweets.size(), 1u);
    g.run(1000);
    ASSERT_TRUE(g.tapNamed("boardFacebook"));
    g.run(200);
    EXPECT_EQ(fakes.network->callsOf("login").size(), 2u);
    // What the board asks to post.
    EXPECT_EQ(fakes.network->callsOf("login")[0].permissions,
              (std::vector<std::string>{"publish_stream", "publish_actions"}));
}

// The box: an emptied text posts an empty message; closing it reports nothing and pays nothing;
// leaving the scene takes it away.
TEST(Sharing, EmptiedTextClosedBoxAndLeaving) {
    Game g{testsupport::onDevice()};
    auto fakes = testsupport::useSocialFakes(g);
    fakes.network->answer("POST", "me/feed", R"({"id":"1_2"})");
    toReport(g);
    auto view = g.engine->scenes().current()->viewPtr();
    Results results;
    const long long cash = g.db().getTotalCash();

    socialhelper::postToFb(*g.state, view, {"Hello", "Grubbly", "", "cap", ""}, results.listener());
    ASSERT_TRUE(g.runUntil([&] { return boxText(g) != nullptr; }, 1000));
    boxText(g)->setText("");
    ASSERT_TRUE(g.tapNamed("postButton"));
    ASSERT_TRUE(g.runUntil([&] { return !results.got.empty(); }, 1000));
    auto feed = fakes.network->callsOf("request");
    ASSERT_EQ(feed.size(), 1u);
    EXPECT_EQ(feed[0].path, "me/feed");
    EXPECT_EQ(feed[0].method, "POST");
    const auto message = std::find_if(feed[0].params.begin(), feed[0].params.end(),
                                      [](const auto& p) { return p.first == "message"; });
    ASSERT_NE(message, feed[0].params.end());
    EXPECT_EQ(message->second, "");
    EXPECT_FALSE(results.got[0].isError);
    EXPECT_EQ(results.got[0].platform, "facebook");

    results.got.clear();
    socialhelper::postToFb(*g.state, view, {"Hello", "Grubbly", "", "cap", ""}, results.listener());
    ASSERT_TRUE(g.runUntil([&] { return box(g) != nullptr; }, 1000));
    ASSERT_TRUE(g.tapNamed("closePost"));
    g.run(500);
    EXPECT_FALSE(box(g));
    EXPECT_TRUE(results.got.empty());
    EXPECT_EQ(fakes.network->callsOf("request").size(), 1u);
    EXPECT_EQ(g.db().getTotalCash(), cash);

    // Up again, then the report is left for the menu: the box goes with it.
    ASSERT_TRUE(g.tapNamed("tweet"));
    ASSERT_TRUE(g.runUntil([&] { return box(g) != nullptr; }, 1000));
    auto shown = box(g);
    g.tap(Game::centreOf(*boxText(g)));
    ASSERT_TRUE(g.engine->textInputActive());
    g.engine->scenes().gotoScene("mainMenu", {"fade", 400});
    g.run(600);
    EXPECT_TRUE(shown->removed());
    EXPECT_FALSE(g.engine->textInputActive()); // the keyboard went with it
    EXPECT_EQ(g.db().getTotalCash(), cash);
}

// Failures through the real microblog client: a refused status pays nothing and shows no notice;
// a cancelled PIN panel and a refused request token report an error and show no box.
TEST(Sharing, RefusedStatusCancelledPinAndRefusedRequestTokenPayNothing) {
    for (const std::string how : {"refused status", "cancelled PIN", "refused request token"}) {
        SCOPED_TRACE(how);
        SocialGame s;
        auto& g = s.g();
        toReport(g);
        const long long cash = g.db().getTotalCash();
        auto view = g.engine->scenes().current()->viewPtr();
        Results results;
        if (how == "refused status") s.microblog.refuseStatuses(403);
        if (how == "refused request token") s.microblog.refuseRequestToken(true);
        socialhelper::postToTwitter(*g.state, view, "Hello", results.listener());
        if (how == "cancelled PIN") {
            ASSERT_TRUE(g.runUntil([&] { return s.microblogClient().pinPanel() != nullptr; }, 3000));
            s.press(s.microblogClient().pinPanel()->cancelButton);
        } else if (how == "refused status") {
            s.enterPin("1234567");
            ASSERT_TRUE(post(g));
        }
        ASSERT_TRUE(g.runUntil([&] { return !results.got.empty(); }, 4000));
        g.run(100);
        ASSERT_EQ(results.got.size(), 1u);
        EXPECT_TRUE(results.got[0].isError);
        EXPECT_EQ(results.got[0].platform, "twitter");
        EXPECT_FALSE(box(g));
        EXPECT_FALSE(noticeShows(g, "Posted to Twitter"));
        // A failure is told; a cancel is the player's own doing.
        EXPECT_EQ(socialtest::toastShows(g, g.state->i18n("postfailed")), how != "cancelled PIN");
        EXPECT_EQ(g.db().getTotalCash(), cash);
    }
}

TEST(Sharing, TheKindleBuildNamesItsDeviceInsteadOfTheLink) {
    Translator en("en");
    const std::string link = "https://example.test/g";
    const auto plain = socialhelper::boardPosts(en, link, false);
    const auto kindle = socialhelper::boardPosts(en, link, true);
    EXPECT_EQ(plain.facebook.link, link);
    EXPECT_EQ(plain.facebook.message, en("managemessage"));
    EXPECT_EQ(plain.tweet, en("managemessage") + " " + link + " #Grubbly #Quillon #Games");
    EXPECT_EQ(kindle.facebook.link, "");
    EXPECT_EQ(kindle.facebook.message, en("managemessage") + " @ Kindle Fire");
    EXPECT_EQ(kindle.tweet, en("managemessage") + " @ Kindle Fire #Grubbly #Quillon #Games");
    for (const auto* p : {&plain, &kindle}) {
        EXPECT_EQ(p->facebook.name, en("grubbly"));
        EXPECT_EQ(p->facebook.caption, en("fbcaption"));
        EXPECT_EQ(p->facebook.description, "");
    }
}

// The reward and its day stamp are one write: when it cannot be kept neither is, the player is
// not told of money they do not have, and a post later that day pays.
TEST(Sharing, RewardCommitsWithItsStampOrNotAtAll) {
    testsupport::TempDir dir;
    auto& vfs = testsupport::FaultVfs::get();
    vfs.reset();
    SaveOptions o;
    o.vfs = testsupport::FaultVfs::name;
    std::vector<std::string> toasts;
    dbManager db(dir.path, 4000, o, {}, [&](const std::string& t) { toasts.push_back(t); });
    vfs.failWrites = true;
    EXPECT_FALSE(db.setPost("facebook"));
    vfs.failWrites = false;
    EXPECT_EQ(db.getTotalCash(), 4000);
    EXPECT_FALSE(db.settings().contains("fbPost"));
    EXPECT_TRUE(toasts.empty());
    EXPECT_TRUE(db.setPost("facebook"));
    EXPECT_EQ(db.getTotalCash(), 5000);
    EXPECT_EQ(toasts, std::vector<std::string>{kReward});
    dbManager again(dir.path, 4000);
    EXPECT_EQ(again.getTotalCash(), 5000);
    EXPECT_EQ(again.settings()["fbPost"].get<long long>(), db.todayStamp());
}
