#pragma once
// One scripted session of a returning player, played through the whole game as the fault suites
// replay it, and what the save must hold whenever it stops.
//
// The session, on 2 May 2026 (the player last played on 1 May, streak day 3, one day finished, two
// friends imported):
//   the daily reward (streak day 4: the cheapest accessory or side, an item), the like prompt of the
//   second start (G$2,000 and its flag), a backdrop bought in the store (the money, the item, and
//   the swap of the backdrop in use), day 2 with every customer served and one burger thrown away
//   (each payment: money, lifetime earning, the friend's spending), its report (the day's row),
//   the next day from the report, its report, back to the menu.
//
// Hook for the coin shop: when it lands, buy a pack in the store (after the backdrop) and add its
// credit to Ledger::expected (the pack's value and the finished transaction id, or neither).
#include <algorithm>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/datas/Order.hpp"
#include "game/datatables/catalog.hpp"
#include "game/dbManager.hpp"
#include "game/overlays/confirmBuyOverlay.hpp"
#include "game/scenes/enhance.hpp"
#include "services/SocialSession.hpp"
#include "support/GameHarness.hpp"

namespace faults {

using testsupport::Game;

inline std::int64_t yesterday() {
    return testsupport::localNoon(2026, 5, 1);
}
inline std::int64_t today() {
    return testsupport::localNoon(2026, 5, 2);
}
inline const std::string kTodayRun = R"({"day":2,"month":5,"year":2026})";
inline constexpr const char* kBought = "background_2";
inline constexpr const char* kReplaced = "background_1";
inline constexpr long long kBaseCash = 20000;
inline constexpr long long kLikeReward = 2000;
inline constexpr int kBaseStreakDay = 3;

inline testsupport::GameOptions startOn(const std::filesystem::path& dataDir, std::int64_t now) {
    testsupport::GameOptions o;
    o.dataDir = dataDir;
    o.now = now;
    o.platform = "Android"; // no game-centre sign-in
    o.seed = 11;
    return o;
}

// The money-bearing part of a save: everything a half-done change could split.
struct Money {
    long long cash = 0, earning = 0;
    std::map<std::string, bool> items; // owned item -> in use
    std::vector<std::pair<long long, long long>> days;
    std::map<std::string, long long> spending;
    long long rewardDay = 0;
    size_t rewards = 0;
    std::string lastRun; // as stored
    bool liked = false, followed = false, adRemoved = false;
    std::string fbPost, twitterPost;

    bool operator==(const Money&) const = default;
    bool owns(const std::string& id) const { return items.count(id) > 0; }
    bool inUse(const std::string& id) const { return owns(id) && items.at(id); }

    nlohmann::json toJson() const {
        return {{"cash", cash},
                {"earning", earning},
                {"items", items},
                {"days", days},
                {"spending", spending},
                {"rewardDay", rewardDay},
                {"rewards", rewards},
                {"lastRun", lastRun},
                {"liked", liked},
                {"followed", followed},
                {"adRemoved", adRemoved},
                {"fbPost", fbPost},
                {"twitterPost", twitterPost}};
    }
    static Money fromJson(const nlohmann::json& j) {
        Money m;
        m.cash = j.at("cash");
        m.earning = j.at("earning");
        m.items = j.at("items").get<std::map<std::string, bool>>();
        m.days = j.at("days").get<std::vector<std::pair<long long, long long>>>();
        m.spending = j.at("spending").get<std::map<std::string, long long>>();
        m.rewardDay = j.at("rewardDay");
        m.rewards = j.at("rewards");
        m.lastRun = j.at("lastRun");
        m.liked = j.at("liked");
        m.followed = j.at("followed");
        m.adRemoved = j.at("adRemoved");
        m.fbPost = j.at("fbPost");
        m.twitterPost = j.at("twitterPost");
        return m;
    }
    std::string str() const { return toJson().dump(); }
    // The same without what is in use (not money: a bought item may be put in use a moment later).
    std::string key() const {
        auto j = toJson();
        for (auto& [id, used] : j["items"].items())
            used = true;
        return j.dump();
    }
};

// Every customer is one of the two imported friends, in turn (the save's own pick is random
// beyond the game's seed, and the replays must match the clean run); the desktop has no photos to
// fetch, so a stand-in picture.
struct FriendsOnly : svc::NullSocialSession {
    grubbly::dbManager* db = nullptr;
    int picks = 0;
    bool isLogin() const override { return true; }
    std::optional<svc::FriendInfo> getRandomFriend() override {
        return getFriendData(++picks % 2 ? "f1" : "f2");
    }
    void getFriendImage(const std::string& id,
                        std::function<void(const svc::FriendImageResult&)> done) override {
        done({false, id + ".png"});
    }
    std::optional<svc::FriendInfo> getFriendData(const std::string& id) override {
        auto f = db->getFriendData(id);
        if (!f) return std::nullopt;
        return svc::FriendInfo{f->id, f->name.value_or("")};
    }
    std::string cachesDir() const override { return "."; }
};

// What the game's own connection reads (outside a transaction: what the file holds).
inline Money moneyOf(const grubbly::dbManager& db) {
    Money m;
    m.cash = db.getTotalCash();
    m.earning = db.getTotalEarning();
    for (const auto& r : db.getAllItems())
        m.items[r.itemId] = r.inUse;
    for (const auto& d : db.getTopDaysSales(1'000'000))
        m.days.insert(m.days.begin(), {d.day, d.sales});
    for (const char* id : {"f1", "f2"})
        if (auto f = db.getFriendData(id)) m.spending[id] = f->spending;
    m.rewardDay = db.getRewardDay();
    m.rewards = db.getPreviousRewards().size();
    const auto& s = db.settings();
    auto text = [&](const char* k) { return s.contains(k) ? s.at(k).dump() : std::string(); };
    m.lastRun =
        s.contains("lastRun") && s.at("lastRun").is_string() ? s.at("lastRun").get<std::string>() : "";
    m.liked = db.isFacebookLiked();
    m.followed = db.isTwitterLiked();
    m.adRemoved = db.isAdRemoved();
    m.fbPost = text("fbPost");
    m.twitterPost = text("twitterPost");
    return m;
}

inline Money moneyOnFile(const std::filesystem::path& dataDir) {
    grubbly::dbManager db(dataDir / "Documents", 4000);
    return moneyOf(db);
}

// The save the session starts from: a real first start on the day before, then the streak, the
// cash and the finished first day as a returning player has them.
inline void prepareBase(const std::filesystem::path& dataDir) {
    Game g(startOn(dataDir, yesterday()));
    g.run(500);
    auto& db = g.db();
    db.transaction([&] {
        db.saveTotalCash(kBaseCash);
        db.addTotalEarning(5000);
        db.setRewardDay(kBaseStreakDay);
        nlohmann::json list = nlohmann::json::array();
        for (int n = 1; n <= kBaseStreakDay; ++n)
            list.push_back(
                {{"image", "media/store/coin1.png"}, {"amount", 50 * n + 50}, {"width", 76}, {"height", 50}});
        db.saveRewards(list);
        for (int i = 1; i <= 12; ++i)
            db.setTutorialRan(i);
        db.insertDailySales(300);
        db.setGameStarted(true);
        db.insertFriendRow("f1", "Ann O'Neil", std::nullopt, std::string("Ann"), std::string("O'Neil"));
        db.insertFriendRow("f2", "Bo", std::nullopt, std::nullopt, std::nullopt);
        return true;
    });
}

// --- the session ------------------------------------------------------------------------------

// Called after every frame of the session with the game (the fault suites look at the save there).
using FrameHook = std::function<void(Game&)>;

class Session {
  public:
    Session(Game& g, FrameHook hook) : g_(g), hook_(std::move(hook)) {}

    // Plays the whole session; the text of the first step that went wrong, empty when all went as a
    // player would see it. A step that meets a save failure goes on as the game does.
    std::string play() {
        friends_.db = &g_.db();
        g_.state->fbUtil = std::shared_ptr<svc::SocialSession>(&friends_, [](svc::SocialSession*) {});
        if (auto e = reward(); !e.empty()) return e;
        if (auto e = like(); !e.empty()) return e;
        if (auto e = buy(); !e.empty()) return e;
        if (!tapNamed("continue")) return "no continue button";
        if (auto e = day(true); !e.empty()) return e;
        if (auto e = report("next"); !e.empty()) return e;
        if (auto e = day(false); !e.empty()) return e;
        return report("menu");
    }

  private:
    void run(double ms) {
        for (double t = 0; t < ms; t += testsupport::kFrame)
            frame();
    }
    void frame() {
        g_.engine->step(testsupport::kFrame);
        if (hook_) hook_(g_);
    }
    void tap(eng::Vec2 p) {
        g_.engine->injectTouch(eng::TouchPhase::Began, p.x, p.y);
        frame();
        g_.engine->injectTouch(eng::TouchPhase::Ended, p.x, p.y);
        frame();
    }
    bool tapNamed(const std::string& name) {
        if (!g_.find(name)) return false;
        tap(g_.centreOf(name));
        return true;
    }
    void drag(eng::Vec2 a, eng::Vec2 b) {
        g_.engine->injectTouch(eng::TouchPhase::Began, a.x, a.y);
        constexpr int frames = 12;
        for (int i = 1; i <= frames; ++i) {
            frame();
            const float k = static_cast<float>(i) / frames;
            g_.engine->injectTouch(eng::TouchPhase::Moved, a.x + (b.x - a.x) * k, a.y + (b.y - a.y) * k);
        }
        g_.engine->injectTouch(eng::TouchPhase::Ended, b.x, b.y);
        frame();
    }
    template <class F> bool runUntil(F cond, double maxMs) {
        for (double t = 0; t < maxMs; t += testsupport::kFrame) {
            if (cond()) return true;
            frame();
        }
        return cond();
    }

    std::string reward() {
        // The first frame already decided the reward; its screen fades in.
        hookNow();
        run(1600);
        if (g_.scene() == "dailyRewards") tap({240, 160});
        if (!runUntil([&] { return g_.scene() == "mainMenu"; }, 1500)) return "no main menu after the reward";
        run(500);
        return {};
    }
    std::string like() {
        if (g_.find("entrance")) tap({240, 160});
        // The second start's prompt comes a little after the doors open.
        if (!runUntil([&] { return g_.overlay() == "fbLikeOverlay"; }, 2500)) return "no like prompt";
        run(300);
        if (!tapNamed("picture")) return "no picture on the like prompt";
        if (!runUntil([&] { return g_.overlay().empty(); }, 1500)) return "the like prompt stayed";
        run(1200); // its toast
        return {};
    }
    std::string buy() {
        if (!tapNamed("store")) return "no store button";
        if (!runUntil([&] { return g_.scene() == "enhance"; }, 800)) return "no store";
        run(400);
        auto* store = g_.current<grubbly::EnhanceScene>();
        for (const auto& t : store->scrollTab->tabs())
            if (t.id == "background") {
                store->scrollTab->view()->scrollTo(0, std::max(0.f, t.group->y - 100));
                run(50);
                tap(Game::centreOf(*t.group));
            }
        run(300);
        if (store->currentPage != "background") return "no backdrop page";
        for (size_t i = 0; i < store->cards.size(); ++i)
            if (store->cards[i]->item->itemId == kBought) {
                store->slider->gotoPage(static_cast<int>(i / 6) + 1, false);
                run(50);
                tap(Game::centreOf(*store->cards[i]->view));
            }
        run(300);
        auto* confirm = g_.overlayScene<grubbly::ConfirmBuyOverlay>();
        if (!confirm || !confirm->actionButton) return "no buy button for the backdrop";
        tap(Game::centreOf(*confirm->actionButton));
        run(800);
        g_.backKey(0);
        frame();
        if (!runUntil([&] { return g_.scene() == "mainMenu"; }, 1000)) return "no way back from the store";
        run(400);
        return {};
    }

    // Where a piece of the desk is drawn, by the piece's name.
    std::optional<eng::Vec2> piece(const std::string& name) const {
        auto& d = *g_.day().iBurgerDesk;
        if (name == "bun_bottom") return Game::centreOf(*d.btmBunBox);
        if (name == "bun_top") return Game::centreOf(*d.topBunBox);
        for (const auto* list : {&d.containers(), &d.condiments(), &d.sides()})
            for (const auto& c : *list)
                if (c->name == name) return Game::centreOf(*c);
        return std::nullopt;
    }
    grubbly::IFriend* waiting() const {
        auto& day = g_.day();
        for (auto& s : day.seats)
            if (auto f = s.occupied.lock())
                if (f->sitDown && !f->isEating && !f->orders.empty() && !f->requestedFoodName.empty())
                    return f.get();
        return nullptr;
    }
    bool inDay() const { return g_.scene() == "game" && g_.state->liveDay && !g_.state->dayEnded; }

    std::string day(bool waste) {
        if (!runUntil([&] { return g_.scene() == "game"; }, 1000)) return "no day";
        run(300);
        bool wasted = !waste;
        int served = 0;
        for (int guard = 0; inDay() && guard < 40000; ++guard) {
            grubbly::IFriend* f = waiting();
            if (!f) {
                frame();
                continue;
            }
            const grubbly::Order order = f->orders.front();
            const eng::Vec2 to{f->getX(), 100};
            if (order.isSide()) {
                auto at = piece(f->requestedFoodName);
                if (!at) return "no side " + f->requestedFoodName + " on the desk";
                drag(*at, to);
            } else {
                if (!wasted) { // one burger in the bin first: the waste costs money and earning
                    for (const char* p : {"bun_bottom", "patty"})
                        if (auto at = piece(p)) tap(*at);
                    auto& desk = *g_.day().iBurgerDesk;
                    drag(Game::centreOf(*desk.prepBoard), Game::centreOf(*desk.dustbin));
                    wasted = true;
                    continue;
                }
                for (const auto& p : order.pieces) {
                    auto at = piece(p.imgName);
                    if (!at) return "no " + p.imgName + " on the desk";
                    tap(*at);
                }
                drag(Game::centreOf(*g_.day().iBurgerDesk->prepBoard), to);
            }
            ++served;
            frame();
        }
        if (!wasted || served < 2) return "the day served " + std::to_string(served) + " orders";
        if (!runUntil([&] { return g_.scene() == "endOfDay"; }, 3000)) return "no report after the day";
        return {};
    }
    std::string report(const char* button) {
        run(2000);
        if (!tapNamed(button)) return std::string("no ") + button + " button on the report";
        if (std::string(button) == "menu" && !runUntil([&] { return g_.scene() == "mainMenu"; }, 1200))
            return "no menu after the report";
        run(300);
        return {};
    }
    void hookNow() {
        if (hook_) hook_(g_);
    }

    Game& g_;
    FrameHook hook_;
    FriendsOnly friends_;
};

// --- what a stop may leave -------------------------------------------------------------------

// The states of the session's money a player could ever see, and what each is made of, from the
// base save and the states a clean session went through.
struct Ledger {
    Money base;
    Money end;
    long long price = 0;        // of the backdrop
    std::string granted;        // the reward's item
    std::set<std::string> seen; // Money::key() of every state of the clean session
    // Per number of days stored in the session: every lifetime earning seen with that many.
    std::map<size_t, std::set<long long>> earnings;

    Ledger() = default;
    Ledger(Money b, const std::vector<Money>& states, long long backdropPrice)
        : base(std::move(b)), end(states.empty() ? base : states.back()), price(backdropPrice) {
        for (const auto& [id, used] : end.items)
            if (!base.owns(id) && id != kBought) granted = id;
        for (const auto* m : {&base})
            add(*m);
        for (const auto& m : states)
            add(m);
    }

    bool claimed(const Money& m) const { return m.lastRun == kTodayRun; }
    bool saw(const Money& m) const { return seen.count(m.key()) > 0; }

    // Empty when m adds up as a player could have seen it in the clean session; else what is
    // wrong with it.
    std::string check(const Money& m) const {
        std::string why = consistent(m);
        auto want = [&](bool ok, const std::string& what) {
            if (!ok && why.empty()) why = what;
        };
        // Days: a prefix of the clean session's, each with exactly the earnings seen beside it.
        want(m.days.size() >= base.days.size() && m.days.size() <= end.days.size() &&
                 std::equal(m.days.begin(), m.days.end(), end.days.begin()),
             "days that the session never stored");
        auto e = earnings.find(sessionDays(m));
        want(e != earnings.end() && e->second.count(m.earning),
             "a day stored without its earning (or an earning without its payment)");
        return why;
    }

    // What holds in any run of the session, whatever went wrong in it.
    std::string consistent(const Money& m) const {
        std::string why;
        auto want = [&](bool ok, const std::string& what) {
            if (!ok && why.empty()) why = what;
        };
        const bool c = claimed(m);
        want(m.lastRun == kTodayRun || m.lastRun == base.lastRun, "unknown last-run date");
        want(m.rewardDay == (c ? kBaseStreakDay + 1 : kBaseStreakDay), "streak day without its date");
        want(m.rewards == static_cast<size_t>(c ? kBaseStreakDay + 1 : kBaseStreakDay),
             "reward list without its date");
        want(m.owns(granted) == c, "the reward's item without the claim (or the claim without it)");
        const bool bought = m.owns(kBought);
        // A payment or a waste moves the cash and the earning alike; only the like reward and the
        // purchase move one without the other.
        const long long gap = base.cash - base.earning + (m.liked ? kLikeReward : 0) - (bought ? price : 0);
        want(m.cash - m.earning == gap, "cash " + std::to_string(m.cash) + " and earning " +
                                            std::to_string(m.earning) + " do not add up (liked " +
                                            std::to_string(m.liked) + ", bought " + std::to_string(bought) +
                                            ")");
        want(m.inUse(kBought) != m.inUse(kReplaced), "no backdrop, or two, in use");
        want(m.days.size() >= base.days.size() &&
                 std::equal(base.days.begin(), base.days.end(), m.days.begin()),
             "days from before the session changed");
        // Every customer is a friend: what they spent is what they paid, never more.
        want(spent(m) >= 0 && spent(m) <= m.earning - base.earning + waste(), "spending without payments");
        return why;
    }

    long long spent(const Money& m) const {
        long long s = 0;
        for (const auto& [id, v] : m.spending)
            s += v - (base.spending.count(id) ? base.spending.at(id) : 0);
        return s;
    }
    long long sales(const Money& m) const {
        long long s = 0;
        for (size_t i = base.days.size(); i < m.days.size(); ++i)
            s += m.days[i].second;
        return s;
    }
    // The burger thrown away in the clean session: the day's takings less what the earning grew.
    long long waste() const { return sales(end) - (end.earning - base.earning); }
    size_t sessionDays(const Money& m) const {
        return m.days.size() - std::min(m.days.size(), base.days.size());
    }

  private:
    void add(const Money& m) {
        seen.insert(m.key());
        earnings[sessionDays(m)].insert(m.earning);
    }
};

} // namespace faults
