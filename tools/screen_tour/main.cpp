// screen_tour: plays through every scene and overlay of the game headless, on each screen shape
// and in English and Japanese, and writes a picture of each, for review on a contact sheet.
//
//   screen_tour OUT_DIR [RUN...]
//
// RUN names the runs to make (e.g. 480x320-en iPad-ja); all of them when none is given.
// Writes OUT_DIR/<shape>-<language>/NN_<what>.png. Each shape and language is a fresh game on a
// fresh data folder, with a fixed clock and seed, so the pictures change only when the game does.
// Exit code 0 when every picture was written, 1 otherwise, 2 on bad arguments.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "game/SceneNames.hpp"
#include "game/SceneParams.hpp"
#include "game/datatables/catalog.hpp"
#include "game/helpers/rewardHelper.hpp"
#include "game/overlays/confirmBuyOverlay.hpp"
#include "game/scenes/endOfDayRules.hpp"
#include "game/scenes/enhance.hpp"
#include "support/GameHarness.hpp"

namespace fs = std::filesystem;
using testsupport::Game;
using testsupport::GameOptions;

namespace {

struct Shape {
    const char* name;
    int w, h;
    const char* model;
    const char* platform;
};

// The shapes a player meets: the two phone widths at one pixel a point and at two (the older
// phone as its model name says, the wider one as a desktop), a 4:3 tablet as a desktop and as an
// iPad (which lays out 568x320 on a taller screen), and a 20:9 screen wider than 16:9.
const Shape kShapes[] = {
    {"480x320", 480, 320, "Desktop", "Linux"},       {"568x320", 568, 320, "Desktop", "Linux"},
    {"960x640-iPhone", 960, 640, "iPhone", "Linux"}, {"1136x640", 1136, 640, "Desktop", "Linux"},
    {"1024x768", 1024, 768, "Desktop", "Linux"},     {"iPad", 1024, 768, "iPad", "iPhone OS"},
    {"1600x720", 1600, 720, "Desktop", "Linux"},
};

class Tour {
  public:
    Tour(Game& g, fs::path dir) : g_(g), dir_(std::move(dir)) {}
    int failures = 0;

    void shot(const std::string& what) {
        char name[96];
        std::snprintf(name, sizeof name, "%02d_%s.png", ++n_, what.c_str());
        if (!g_.shot((dir_ / name).string())) {
            std::fprintf(stderr, "screen_tour: cannot write %s\n", (dir_ / name).c_str());
            ++failures;
        }
    }

    void run() {
        auto& db = g_.db();
        auto& sm = g_.engine->scenes();
        // The first start: streak day 1.
        g_.run(1600);
        shot("rewards_day1");
        // Four earlier consecutive days, the last one yesterday: today is streak day 5.
        for (int d = 1; d <= 4; ++d)
            grubbly::rewardHelper::claimDailyReward(db, g_.catalog(), {2020, 1, d}, {});
        const auto now = static_cast<std::time_t>(g_.engine->clock().epochSeconds());
        db.setLastRun(grubbly::rewardHelper::localDate(now - 86400));
        g_.go(grubbly::scene::mainMenu, nullptr, 100);
        g_.go(grubbly::scene::dailyRewards, nullptr, 1600);
        shot("rewards_day5");
        g_.go(grubbly::scene::mainMenu, nullptr, 1000);
        shot("menu_entrance");
        g_.tap(g_.engine->contentWidth() / 2, g_.engine->contentHeight() / 2);
        g_.run(2500);
        shot("menu");

        overlay(grubbly::scene::fbLikeOverlay, false, "like");
        overlay(grubbly::scene::twitterFollowOverlay, false, "follow");
        overlay(grubbly::scene::confirmResetOverlay, true, "reset");
        overlay(grubbly::scene::confirmLogoutOverlay, true, "logout");
        g_.go(grubbly::scene::gameOptions, nullptr, 400);
        shot("options");
        g_.go(grubbly::scene::tutorials, nullptr, 400);
        shot("tutorials");
        g_.go(grubbly::scene::singleTutorial, grubbly::SingleTutorialParams{"getCoins"}.toParams(), 400);
        shot("tutorial_page");
        g_.go(grubbly::scene::inAppPurchase, grubbly::StorePageParams{"coin"}.toParams(), 400);
        shot("coinshop");

        // The store from the menu: a few tabs, the free-coins page and each kind of popup.
        g_.go(grubbly::scene::mainMenu, nullptr, 300);
        g_.go(grubbly::scene::enhance, nullptr, 400);
        auto* store = g_.current<grubbly::EnhanceScene>();
        for (const char* tab : {"ingredient", "condiment", "soda", "plate", "background", "customertable",
                                "operationtime", "free"}) {
            store->openPage(tab);
            g_.run(300);
            shot(std::string("store_") + tab);
        }
        store->openPage("ingredient");
        popup("ingredient_1", true, "popup_buy");
        popup("background_4", false, "popup_short");
        for (const auto& c : store->cards)
            if (c->item->unlockMethod == "login") popup(c->item->itemId, false, "popup_login");
        popup("patty_1", false, "popup_in_use");
        store->openPage("soda");
        popup("soda_1", false, "popup_ok");
        db.addItem("soda_2", "soda"); // owned, not in use, beside the one in use
        store->openPage("plate");
        store->openPage("soda");
        g_.run(200);
        shot("store_owned");
        popup("soda_2", false, "popup_use");

        // The first day: every prompt of the first burger, then the side, the departure and
        // the store's own.
        auto& day = g_.startDay();
        g_.runUntil([&] { return day.tutorial.tutMask != nullptr; }, 6000);
        shot("prompt1");
        auto& desk = *day.iBurgerDesk;
        const eng::Vec2 btm = Game::centreOf(*desk.btmBunBox), top = Game::centreOf(*desk.topBunBox);
        const eng::Vec2 steps[] = {btm, g_.container("patty"), g_.container("cheese"), g_.container("salad"),
                                   top};
        int prompt = 2;
        for (const eng::Vec2& at : steps) {
            g_.tap(at);
            g_.run(100);
            shot("prompt" + std::to_string(prompt++));
        }
        g_.tap(Game::centreOf(*desk.condiments().front()));
        g_.run(100);
        shot("prompt7");
        const eng::Vec2 board = Game::centreOf(*desk.prepBoard);
        g_.drag(board.x, board.y, day.seats[0].x, 100);
        g_.runUntil([&] { return day.tutorial.tutMask != nullptr; }, 5000);
        shot("prompt8");
        const eng::Vec2 soda = Game::centreOf(*desk.sides().front());
        g_.drag(soda.x, soda.y, day.seats[0].x, 100);
        g_.runUntil([&] { return day.totalCustomer == 1; }, 5000);
        g_.run(200);
        shot("payment");
        g_.runUntil([&] { return day.tutorial.tutMask != nullptr; }, 2000);
        shot("prompt9");
        g_.tap(Game::centreOf(*day.storeBtn));
        g_.run(600);
        shot("prompt10");
        store = g_.current<grubbly::EnhanceScene>();
        if (store) {
            for (const auto& c : store->cards)
                if (c->item->imgName == "pickle") g_.tap(Game::centreOf(*c->view));
            g_.run(500); // zoomed in and settled
            shot("popup_pickle");
            if (auto* pop = g_.overlayScene<grubbly::ConfirmBuyOverlay>(); pop && pop->actionButton)
                g_.tap(Game::centreOf(*pop->actionButton), eng::kFrameMs, 600);
            // The daily rewards gave the pickle already: the first purchase is a soda.
            store->openPage("soda");
            g_.run(100);
            if (auto* soda = store->findCard("soda_3"))
                g_.tap(Game::centreOf(*soda->view), eng::kFrameMs, 500);
            if (auto* pop = g_.overlayScene<grubbly::ConfirmBuyOverlay>(); pop && pop->actionButton)
                g_.tap(Game::centreOf(*pop->actionButton), eng::kFrameMs, 900);
            shot("prompt11");
            store->goBack();
            g_.run(500);
        }
        g_.day().pauseGame(true);
        g_.run(500);
        shot("pause");

        // A busy later day: four seats taken, a payment floating over one of them.
        for (int i = 1; i <= 12; ++i)
            db.setTutorialRan(i);
        for (int d = 0; d < 8; ++d)
            db.insertDailySales(100 * d);
        g_.go(grubbly::scene::mainMenu, nullptr, 300);
        auto& busy = g_.startDay();
        g_.runUntil(
            [&] {
                int n = 0;
                for (const auto& s : busy.seats)
                    n += s.taken() ? 1 : 0;
                return n == 4;
            },
            30000);
        g_.run(2500);
        busy.showPayment(busy.seats[2].x, 120, 30, 3);
        g_.run(300);
        shot("day_busy");

        // The report after day 3 (its prompt), the chart pulled out, and back from the store.
        db.resetGame();
        db.insertDailySales(50);
        db.insertDailySales(80);
        grubbly::endOfDay::DayResults r;
        r.dailyEarning = 1234;
        r.stars = 2;
        r.totalTime = 40;
        r.totalCustomer = 6;
        r.totalCustLost = 1;
        r.totalOrdered = 7;
        r.dailyWasted = 1;
        g_.go(grubbly::scene::endOfDay, r.toParams(), 1300);
        shot("report_prompt12");
        if (auto* sensor = g_.find("sensor")) g_.tap(Game::centreOf(*sensor), eng::kFrameMs, 300);
        if (auto* tab = g_.find("chartTab")) {
            g_.engine->injectTouch(eng::TouchPhase::Began, Game::centreOf(*tab).x, Game::centreOf(*tab).y);
            g_.engine->injectTouch(eng::TouchPhase::Ended, Game::centreOf(*tab).x, Game::centreOf(*tab).y);
        }
        g_.run(400);
        shot("report_chart");
        g_.tapNamed("store", eng::kFrameMs, 500);
        if (auto* s = g_.current<grubbly::EnhanceScene>()) s->goBack();
        g_.run(450);
        shot("report_back_from_store");
        sm.hideOverlay();
    }

  private:
    void overlay(const char* name, bool modal, const std::string& what) {
        auto& sm = g_.engine->scenes();
        eng::SceneOptions o{"zoomOutIn", 200};
        o.isModal = modal;
        sm.showOverlay(name, o);
        g_.run(600);
        shot(what);
        sm.hideOverlay();
        g_.run(300);
    }
    void popup(const std::string& itemId, bool enough, const std::string& what) {
        auto& sm = g_.engine->scenes();
        sm.showOverlay(grubbly::scene::confirmBuyOverlay,
                       {"zoomOutIn", 200, grubbly::ConfirmBuyParams{itemId, enough}.toParams(), true});
        g_.run(500);
        shot(what);
        sm.hideOverlay();
        g_.run(300);
    }

    Game& g_;
    fs::path dir_;
    int n_ = 0;
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: screen_tour OUT_DIR [RUN...]\n");
        return 2;
    }
    const fs::path out = argv[1];
    const std::vector<std::string> only(argv + 2, argv + argc);
    int failures = 0;
    for (const Shape& shape : kShapes) {
        for (const char* locale : {"en_US", "ja_JP"}) {
            const std::string run = std::string(shape.name) + "-" + std::string(locale).substr(0, 2);
            if (!only.empty() && std::find(only.begin(), only.end(), run) == only.end()) continue;
            const fs::path dir = out / run;
            std::error_code ec;
            fs::remove_all(dir, ec);
            fs::create_directories(dir, ec);
            GameOptions o;
            o.pixelWidth = shape.w;
            o.pixelHeight = shape.h;
            o.model = shape.model;
            o.platform = shape.platform;
            o.locale = locale;
            o.seed = 1;
            o.now = testsupport::localNoon(2026, 6, 1);
            o.draw = true;
            Game g(o);
            if (!g.backend) {
                std::fprintf(stderr, "screen_tour: no headless renderer\n");
                return 1;
            }
            Tour t(g, dir);
            t.run();
            failures += t.failures;
            std::printf("%s\n", dir.c_str());
        }
    }
    return failures == 0 ? 0 : 1;
}
