// What a player sees on every screen shape, in English and Japanese, measured with the real
// fonts: nothing cut off, nothing on top of the next thing, the bars at the screen's edges.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/SceneParams.hpp"
#include "game/config/format.hpp"
#include "game/datatables/catalog.hpp"
#include "game/helpers/rewardHelper.hpp"
#include "game/overlays/confirmBuyOverlay.hpp"
#include "game/scenes/endOfDay.hpp"
#include "game/scenes/endOfDayRules.hpp"
#include "game/scenes/enhance.hpp"
#include "support/GameHarness.hpp"

using testsupport::Game;

namespace {

struct Shape {
    const char* name;
    int w, h;
    const char* model;
    const char* platform;
};

const Shape kShapes[] = {
    {"480x320", 960, 640, "iPhone4,1", "iPhone OS"}, {"568x320", 1136, 640, "Desktop", "Linux"},
    {"1024x768", 1024, 768, "Desktop", "Linux"},     {"iPad", 1024, 768, "iPad", "iPhone OS"},
    {"1600x720", 1600, 720, "Desktop", "Linux"},
};

testsupport::GameOptions on(const Shape& s, const char* locale) {
    testsupport::GameOptions o;
    o.pixelWidth = s.w;
    o.pixelHeight = s.h;
    o.model = s.model;
    o.platform = s.platform;
    o.locale = locale;
    o.now = testsupport::localNoon(2026, 6, 1);
    o.draw = true;
    return o;
}

eng::Rect2 visible(const Game& g) {
    const eng::Engine& e = *g.engine;
    return {e.screenOriginX(), e.screenOriginY(), e.actualContentWidth(), e.actualContentHeight()};
}

bool within(const eng::Rect2& inner, const eng::Rect2& outer) {
    return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f &&
           inner.x + inner.w <= outer.x + outer.w + 0.5f && inner.y + inner.h <= outer.y + outer.h + 0.5f;
}

float bottomOf(const eng::Rect2& r) {
    return r.y + r.h;
}

eng::Rect2 boundsOf(Game& g, const std::string& name) {
    auto* o = g.find(name);
    EXPECT_NE(o, nullptr) << name;
    return o ? o->contentBounds() : eng::Rect2{};
}

struct Play {
    const Shape& shape;
    const char* locale;
    std::string label() const { return std::string(shape.name) + " " + locale; }
};

std::vector<Play> everyRun() {
    std::vector<Play> runs;
    for (const Shape& s : kShapes)
        for (const char* l : {"en_US", "ja_JP"})
            runs.push_back({s, l});
    return runs;
}

// Streak day 1 on a first start; then four earlier consecutive days, the last one yesterday, so
// the screen built again shows day 5.
void checkRewardScreen(Game& g, const std::string& at) {
    const eng::Rect2 screen = visible(g);
    std::vector<eng::Rect2> boxes;
    for (int d = 1; d <= 5; ++d)
        boxes.push_back(boundsOf(g, "box" + std::to_string(d)));
    for (size_t i = 0; i + 1 < boxes.size(); ++i)
        EXPECT_LE(boxes[i].x + boxes[i].w, boxes[i + 1].x + 0.5f)
            << at << ": boxes " << i + 1 << " and " << i + 2;
    float boxesTop = 1e9f, labelsBottom = 0;
    for (int d = 1; d <= 5; ++d) {
        boxesTop = std::min(boxesTop, boxes[static_cast<size_t>(d - 1)].y);
        const eng::Rect2 label = boundsOf(g, "boxLabel" + std::to_string(d));
        labelsBottom = std::max(labelsBottom, bottomOf(label));
        EXPECT_LE(label.w, boxes[static_cast<size_t>(d - 1)].w + 0.5f) << at << ": label " << d;
    }
    const eng::Rect2 window = boundsOf(g, "window"), later = boundsOf(g, "comeback"),
                     tap = boundsOf(g, "tapToContinue"), title = boundsOf(g, "title");
    EXPECT_LT(bottomOf(title), window.y) << at;
    EXPECT_LT(bottomOf(window), later.y) << at;
    EXPECT_LE(bottomOf(later) + 2, boxesTop) << at << ": the words touch the boxes";
    EXPECT_LE(labelsBottom + 2, tap.y) << at;
    for (const auto& r : {title, window, later, tap, boxes.front(), boxes.back()})
        EXPECT_TRUE(within(r, screen)) << at;
    EXPECT_GE(bottomOf(screen) - bottomOf(tap), 2) << at << ": \"tap to continue\" on the edge";
}

} // namespace

TEST(ScreenLayout, DailyRewardOnEveryShape) {
    for (const Play& run : everyRun()) {
        Game g(on(run.shape, run.locale));
        g.run(1600);
        ASSERT_EQ(g.scene(), "dailyRewards");
        checkRewardScreen(g, run.label() + " day 1");
        EXPECT_EQ(dynamic_cast<eng::Text*>(g.find("comeback"))->text(), g.state->i18n("comebacktomorrow"));

        for (int d = 1; d <= 4; ++d)
            grubbly::rewardHelper::claimDailyReward(g.db(), g.catalog(), {2020, 1, d}, {});
        const auto now = static_cast<std::time_t>(g.engine->clock().epochSeconds());
        g.db().setLastRun(grubbly::rewardHelper::localDate(now - 86400));
        g.go("mainMenu", nullptr, 100);
        g.go("dailyRewards", nullptr, 1600);
        checkRewardScreen(g, run.label() + " day 5");
        // Tomorrow starts again at day 1: no promise of a bigger reward.
        EXPECT_EQ(dynamic_cast<eng::Text*>(g.find("comeback"))->text(), g.state->i18n("streakcomplete"));
    }
}

// Every card's price or condition and its "owned" or "in use" line sit inside the card's border,
// every pop-up's texts inside the pop-up, and a pill's icon inside its pill; in use and owned
// look different.
TEST(ScreenLayout, StoreTextsStayInsideTheirFrames) {
    for (const Play& run : everyRun()) {
        if (std::string(run.shape.name) != "480x320" && std::string(run.shape.name) != "568x320") continue;
        Game g(on(run.shape, run.locale));
        g.db().saveTotalCash(4000);
        g.db().addItem("soda_2", "soda"); // owned, not in use
        g.go("enhance", nullptr, 400);
        auto* store = g.current<grubbly::EnhanceScene>();
        ASSERT_NE(store, nullptr);
        for (const auto& tab : g.catalog().itemtypes()) {
            store->openPage(tab.id);
            for (const auto& card : store->cards) {
                const eng::Rect2 c = card->view->contentBounds();
                const eng::Rect2 inner{c.x + 6, c.y + 6, c.w - 12, c.h - 12};
                const std::string at = run.label() + " " + card->item->itemId;
                if (card->priceText->alpha > 0) {
                    EXPECT_TRUE(within(card->priceText->contentBounds(), inner)) << at;
                }
                if (card->ownedText->isVisible) {
                    EXPECT_TRUE(within(card->ownedText->contentBounds(), inner)) << at;
                }
            }
        }
        store->openPage("soda");
        auto* inUse = store->findCard("soda_1");
        auto* owned = store->findCard("soda_2");
        ASSERT_TRUE(inUse && owned);
        EXPECT_EQ(inUse->currentState, grubbly::CardState::inUse);
        EXPECT_EQ(owned->currentState, grubbly::CardState::notUse);
        EXPECT_NE(inUse->ownedText->text(), owned->ownedText->text());
        EXPECT_NE(inUse->background->fill.g, owned->background->fill.g);

        // Every pop-up of every item: its texts inside it; short of money, the price and the
        // pills' icons inside the pills.
        int pillParts = 0;
        for (const auto& tab : g.catalog().itemtypes())
            for (const auto& item : g.catalog().table(tab.id)->list) {
                for (bool enough : {true, false}) {
                    eng::SceneOptions o{"", 0, grubbly::ConfirmBuyParams{item->itemId, enough}.toParams(),
                                        true};
                    g.engine->scenes().showOverlay("confirmBuyOverlay", o);
                    g.run(20);
                    auto* pop = g.overlayScene<grubbly::ConfirmBuyOverlay>();
                    ASSERT_NE(pop, nullptr);
                    const eng::Rect2 p = pop->popup->contentBounds();
                    const eng::Rect2 inner{p.x + 12, p.y + 10, p.w - 24, p.h - 20};
                    const std::string at = run.label() + " " + item->itemId;
                    for (const auto& part : pop->popup->children()) {
                        if (part->kind() == eng::Kind::Text) {
                            EXPECT_TRUE(within(part->contentBounds(), inner)) << at << " " << part->name;
                        }
                    }
                    for (auto* pill : {pop->buyCoinButton.get(), pop->getFreeButton.get()}) {
                        if (!pill) continue;
                        const eng::Rect2 box = pill->child(0)->contentBounds(); // the pill's own picture
                        for (const auto& part : pill->children()) {
                            if (part->name == "coinIcon" || part->name == "label") {
                                ++pillParts;
                                EXPECT_TRUE(within(part->contentBounds(), box)) << at << " " << part->name;
                            }
                        }
                    }
                    if (pop->buyCoinButton) {
                        auto* price = dynamic_cast<eng::Text*>(g.find("shortPrice"));
                        ASSERT_NE(price, nullptr) << at;
                        EXPECT_EQ(price->text(), "G$" + grubbly::formatPrice(item->unlockPrice));
                    }
                    g.engine->scenes().hideOverlay();
                    g.run(20);
                }
            }
        EXPECT_GT(pillParts, 100); // the pills were there to look at
    }
}

// The report keeps to the screen's edges on every shape: the receipt 150 from the left, the
// buttons 50 from the right, the chart's tab at the left edge with its chevron turning round when
// it is out; back from the store it is as it was left, without its entrance again.
TEST(ScreenLayout, ReportAtTheEdgesAndAsLeftAfterTheStore) {
    for (const Shape& shape : kShapes) {
        Game g(on(shape, "en_US"));
        for (int i = 1; i <= 12; ++i)
            g.db().setTutorialRan(i);
        grubbly::endOfDay::DayResults r;
        r.dailyEarning = 120;
        g.go("endOfDay", r.toParams(), 2000); // after the first screen's fade, the whole entrance
        const eng::Rect2 screen = visible(g);
        const float left = screen.x, right = screen.x + screen.w;
        auto centreX = [&](const std::string& name) {
            const eng::Rect2 b = boundsOf(g, name);
            return b.x + b.w / 2;
        };
        EXPECT_NEAR(centreX("receipt"), left + 150, 2) << shape.name;
        EXPECT_NEAR(centreX("menu"), right - 50, 2) << shape.name;
        auto* chartTab = g.find("chartTab");
        ASSERT_NE(chartTab, nullptr);
        EXPECT_NEAR(centreX("chartTab"), left + 19, 2) << shape.name << ": only the tab shows";
        auto* arrow = g.find("chartTabArrow");
        ASSERT_NE(arrow, nullptr);
        const eng::Vec2 tab = Game::centreOf(*chartTab);
        g.tap(tab.x, tab.y);
        g.run(300);
        EXPECT_NEAR(centreX("chartTab"), left + 309, 2) << shape.name;
        EXPECT_EQ(arrow->xScale, -1) << shape.name << ": the chevron points back in";
        const eng::Vec2 out = Game::centreOf(*chartTab);
        g.tap(out.x, out.y);
        g.run(300);
        EXPECT_EQ(arrow->xScale, 1);

        // To the store and back: the doors, the receipt and the buttons stay where they were.
        // (The scene's own slide moves its whole view; what is in it must not move within it.)
        const float receiptX = g.find("receipt")->x;
        ASSERT_TRUE(g.tapNamed("store", testsupport::kFrame, 500));
        ASSERT_EQ(g.scene(), "enhance");
        g.backKey(20);
        ASSERT_EQ(g.scene(), "endOfDay");
        for (int i = 0; i < 10; ++i) {
            g.run(50);
            ASSERT_NE(g.find("receipt"), nullptr);
            EXPECT_NEAR(g.find("receipt")->x, receiptX, 0.5f) << shape.name;
        }
    }
}

namespace {

eng::DisplayObject* promptPart(grubbly::TutorialHost& host, const std::string& name) {
    if (!host.promptUp()) return nullptr;
    for (const auto& c : host.tutMask->children())
        if (c->name == name) return c.get();
    return nullptr;
}

// The prompt on screen points at what the host says it is about, and its box is whole.
void checkPrompt(Game& g, grubbly::TutorialHost& host, int n, const eng::Rect2& object,
                 const std::string& at) {
    ASSERT_TRUE(host.promptUp()) << at;
    ASSERT_EQ(host.shown, n) << at;
    for (const char* part : {"sensor", "promptArrow", "promptBox"})
        ASSERT_NE(promptPart(host, part), nullptr) << at << " " << part;
    EXPECT_TRUE(within(promptPart(host, "sensor")->contentBounds(), object)) << at;
    const eng::Rect2 arrow = promptPart(host, "promptArrow")->contentBounds();
    EXPECT_GT(eng::intersect(arrow, {object.x - 30, object.y - 30, object.w + 60, object.h + 60}).w, 0) << at;
    EXPECT_TRUE(within(promptPart(host, "promptBox")->contentBounds(), visible(g))) << at;
}

} // namespace

// The store's prompts (the pickle, then the free coins) and the report's (the post buttons)
// point at them wherever a screen's shape puts them.
TEST(ScreenLayout, StoreAndReportPromptsPointAtTheirObjects) {
    for (const Shape& shape : kShapes) {
        Game g(on(shape, "en_US"));
        for (int i = 1; i <= 9; ++i)
            g.db().setTutorialRan(i);
        g.db().saveTotalCash(4000);
        g.run(500); // the first screen has faded in
        auto& day = g.startDay();
        g.tap(Game::centreOf(*day.storeBtn));
        g.run(500);
        auto* store = g.current<grubbly::EnhanceScene>();
        ASSERT_NE(store, nullptr);
        grubbly::ICard* pickle = nullptr;
        for (const auto& c : store->cards)
            if (c->item->imgName == "pickle") pickle = c.get();
        ASSERT_NE(pickle, nullptr);
        checkPrompt(g, store->tutorial, 10, pickle->view->contentBounds(), std::string(shape.name) + " 10");
        g.tap(Game::centreOf(*pickle->view));
        g.run(500);
        auto* pop = g.overlayScene<grubbly::ConfirmBuyOverlay>();
        ASSERT_NE(pop, nullptr);
        g.tap(Game::centreOf(*pop->actionButton));
        g.run(500);
        checkPrompt(g, store->tutorial, 11, store->getFreeButton->contentBounds(),
                    std::string(shape.name) + " 11");

        g.db().insertDailySales(10);
        g.db().insertDailySales(10);
        grubbly::endOfDay::DayResults r;
        g.go("endOfDay", r.toParams(), 1400);
        auto* report = g.current<grubbly::EndOfDayScene>();
        ASSERT_NE(report, nullptr);
        const eng::Rect2 posts = eng::unite(boundsOf(g, "fb"), boundsOf(g, "tweet"));
        checkPrompt(g, report->tutorialHost(), 12, posts, std::string(shape.name) + " 12");
    }
}

// On a 4:3 screen the bars that head a screen keep to the screen's top, as far below it as on a
// phone, and the day's buttons with them; the backdrop fills the rest.
TEST(ScreenLayout, HeadersKeepToTheTopOfTallScreens) {
    struct Seen {
        float header = 0, back = 0, bookBack = 0, storeTitle = 0, dayStore = 0;
    };
    auto measure = [](const Shape& shape) {
        Game g(on(shape, "en_US"));
        for (int i = 1; i <= 12; ++i)
            g.db().setTutorialRan(i);
        const float top = visible(g).y;
        Seen s;
        g.go("gameOptions", nullptr, 400);
        s.header = boundsOf(g, "header").y - top;
        s.back = boundsOf(g, "back").y - top;
        g.go("tutorials", nullptr, 400);
        s.bookBack = boundsOf(g, "back").y - top;
        g.go("enhance", nullptr, 400);
        s.storeTitle = boundsOf(g, "title").y - top;
        g.go("mainMenu", nullptr, 300);
        s.dayStore = g.startDay().storeBtn->contentBounds().y - top;
        return s;
    };
    const Seen phone = measure(kShapes[0]);
    for (const Shape& shape : kShapes) {
        const Seen s = measure(shape);
        EXPECT_NEAR(s.header, phone.header, 1) << shape.name;
        EXPECT_NEAR(s.back, phone.back, 1) << shape.name;
        EXPECT_NEAR(s.bookBack, phone.bookBack, 1) << shape.name;
        EXPECT_NEAR(s.storeTitle, phone.storeTitle, 1) << shape.name;
        EXPECT_NEAR(s.dayStore, phone.dayStore, 1) << shape.name;
    }
}

// The closed doors hide the street on every shape: not a pixel of it at either edge or between.
TEST(ScreenLayout, TheEntranceDoorsCoverTheWholeScreen) {
    for (const Shape& shape : kShapes) {
        Game g(on(shape, "en_US"));
        g.run(1600);
        g.go("mainMenu", nullptr, 400);
        const eng::Rect2 screen = visible(g), l = boundsOf(g, "leftDoor"), r = boundsOf(g, "rightDoor");
        EXPECT_LE(l.x, screen.x) << shape.name;
        EXPECT_GE(r.x + r.w, screen.x + screen.w) << shape.name;
        EXPECT_GT(l.x + l.w, r.x) << shape.name << ": a gap between the doors";
        EXPECT_LE(l.y, screen.y) << shape.name;
        EXPECT_GE(bottomOf(l), bottomOf(screen)) << shape.name;
    }
}
