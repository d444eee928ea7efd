#pragma once
// One scripted session of a returning player, played through the whole game as the fault suites
// replay it, and what the save must hold whenever it stops.
//
// The session, on 2 May 2026 (the player last played on 1 May, streak day 3, one day finished,
// signed in with one friend):
//   the daily reward (streak day 4: the cheapest accessory or side, an item), the like prompt of the
//   second start (G$2,000 and its flag), a backdrop bought in the store (the money, the item, and
//   the swap of the backdrop in use), the smallest coin pack from the desktop's sandbox store (the
//   money, the end of advertising and the store's transaction id, then the store told it is done),
//   day 2 with every customer served and one burger thrown away
//   (each payment: money, lifetime earning, the friend's spending), its report (the day's row),
//   the next day from the report, its report, back to the menu.
//
#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/backends/Backend.hpp"
#include "engine/backends/ScriptRunner.hpp"
#include "engine/cli/Script.hpp"
#include "engine/widgets/Alert.hpp"
#include "game/datas/Order.hpp"
#include "game/datatables/catalog.hpp"
#include "game/datatables/coin.hpp"
#include "game/dbManager.hpp"
#include "game/overlays/confirmBuyOverlay.hpp"
#include "game/scenes/enhance.hpp"
#include "game/scenes/inAppPurchase.hpp"
#include "services/DesktopPurchases.hpp"
#include "support/GameHarness.hpp"
#include "support/SocialFakes.hpp"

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
inline constexpr const char* kFriend = "100000000000001";
// The coin pack the session buys, credited with the ad-removed flag.
inline constexpr const char* kCoinPackId = "coin_1";
inline constexpr long long kCoinPack = 20000;

inline testsupport::GameOptions startOn(const std::filesystem::path& dataDir, std::int64_t now) {
    testsupport::GameOptions o;
    o.dataDir = dataDir;
    o.now = now;
    o.platform = "Android"; // no game-centre sign-in
    o.seed = 11;
    o.locale = "en_US";
    // The real program's ads and store (the sandbox, by the data folder's keys.json), so the real
    // program replays the session the same way.
    o.services = [](eng::Engine&, grubbly::BootOptions& b) {
        b.ads = {};
        b.store = nullptr;
    };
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

// What the game's own connection reads (outside a transaction: what the file holds).
inline Money moneyOf(const grubbly::dbManager& db) {
    Money m;
    m.cash = db.getTotalCash();
    m.earning = db.getTotalEarning();
    for (const auto& r : db.getAllItems())
        m.items[r.itemId] = r.inUse;
    for (const auto& d : db.getTopDaysSales(1'000'000))
        m.days.insert(m.days.begin(), {d.day, d.sales});
    if (auto f = db.getFriendData(kFriend)) m.spending[kFriend] = f->spending;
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
    std::filesystem::create_directories(dataDir);
    std::ofstream(dataDir / "keys.json") << R"({"STORE": "sandbox"})";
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
        return true;
    });
    // Signed in with one friend (so every customer is that friend, whatever the save's random
    // pick), whose photo is at hand.
    testsupport::cachedFriend(g, kFriend, "Ann O'Neil");
}

// --- the session ------------------------------------------------------------------------------

// Called after every frame of the session with the game (the fault suites look at the save there).
using FrameHook = std::function<void(Game&)>;

// Moves the clock as the headless game does for a script (whole frames, then the remainder),
// telling the hook after every frame.
class SteppingBackend : public eng::Backend {
  public:
    SteppingBackend(eng::Engine& e, std::function<void()> frame) : engine_(e), frame_(std::move(frame)) {}
    void advance(double ms) override {
        while (ms > 1e-9 && !engine_.quitRequested()) {
            const double step = std::min(ms, eng::kFrameMs);
            engine_.step(step);
            ms -= step;
            if (frame_) frame_();
        }
    }
    eng::Capture capture() override { return {}; }
    int run() override { return 0; }
    bool isHeadless() const override { return true; }

  private:
    eng::Engine& engine_;
    std::function<void()> frame_;
};

// The player's side of the session. Every action is a script command, run as `--script` runs it,
// so script() replayed by the real game on the same save, seed, clock and screen plays the same
// session.
class Session {
  public:
    Session(Game& g, FrameHook hook)
        : g_(g), hook_(std::move(hook)), backend_(*g.engine, [this] { frameDone(); }) {}

    // Plays the whole session; the text of the first step that went wrong, empty when all went as a
    // player would see it. A step that meets a save failure goes on as the game does.
    std::string play() {
        frameDone(); // the first frame has decided the reward already
        std::string error = reward();
        if (error.empty()) error = like();
        if (error.empty()) error = buy();
        if (error.empty()) error = coins();
        if (error.empty()) error = leaveStore();
        if (error.empty() && !tapNamed("continue")) error = "no continue button";
        if (error.empty()) error = day(true);
        if (error.empty()) error = report("next");
        if (error.empty()) error = day(false);
        if (error.empty()) error = report("menu");
        command("quit");
        return error;
    }
    const std::string& script() const { return script_; }

    // The command line that replays script() on a copy of the session's data folder.
    static std::string flags() {
        return "--headless --screen 960x640 --platform Android --locale en_US --seed 11 --now "
               "2026-05-02T12:00";
    }

  private:
    void command(const std::string& line) {
        script_ += line + "\n";
        const auto parsed = eng::parseScript(line);
        if (!parsed.ok()) throw std::logic_error(parsed.error);
        std::ostringstream err;
        eng::runScript(parsed.commands, *g_.engine, backend_, err);
        frameDone();
    }
    void frameDone() {
        if (hook_) hook_(g_);
    }
    static std::string num(float v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
        return buf;
    }
    void wait(int ms) { command("wait " + std::to_string(ms)); }
    void tap(eng::Vec2 p) { command("tap " + num(p.x) + " " + num(p.y)); }
    bool tapNamed(const std::string& name) {
        if (!g_.find(name)) return false;
        tap(g_.centreOf(name));
        return true;
    }
    void drag(eng::Vec2 a, eng::Vec2 b) {
        command("drag " + num(a.x) + " " + num(a.y) + " " + num(b.x) + " " + num(b.y) + " 200");
    }
    // An overlay that has just come up (or gone) holds input a moment: wait that out.
    bool overlaySettled() {
        const auto& sm = g_.engine->scenes();
        return waitUntil([&] { return !sm.isSettling() && !sm.isTransitioning(); }, 1500);
    }
    template <class F> bool waitUntil(F cond, int maxMs) {
        for (int t = 0; t < maxMs; t += 50) {
            if (cond()) return true;
            wait(50);
        }
        return cond();
    }

    std::string reward() {
        wait(1600);
        if (g_.scene() == "dailyRewards") tap({240, 160});
        if (!waitUntil([&] { return g_.scene() == "mainMenu"; }, 1500))
            return "no main menu after the reward";
        wait(500);
        return {};
    }
    std::string like() {
        if (g_.find("entrance")) tap({240, 160});
        // The second start's prompt comes a little after the doors open.
        if (!waitUntil([&] { return g_.overlay() == "fbLikeOverlay"; }, 2500)) return "no like prompt";
        if (!overlaySettled()) return "the like prompt never settled";
        if (!tapNamed("picture")) return "no picture on the like prompt";
        if (!waitUntil([&] { return g_.overlay().empty(); }, 1500)) return "the like prompt stayed";
        wait(1200); // its toast
        return {};
    }
    std::string buy() {
        if (!tapNamed("store")) return "no store button";
        if (!waitUntil([&] { return g_.scene() == "enhance"; }, 800)) return "no store";
        wait(400);
        auto* store = g_.current<grubbly::EnhanceScene>();
        for (const auto& t : store->scrollTab->tabs())
            if (t.id == "background") {
                // The tab sits lower in the list: drag the list up until it shows.
                for (int i = 0; i < 8 && Game::centreOf(*t.group).y > 280; ++i) {
                    const eng::Vec2 from = Game::centreOf(*store->scrollTab->view());
                    drag(from, {from.x, from.y - 120});
                    wait(400);
                }
                tap(Game::centreOf(*t.group));
            }
        wait(300);
        if (store->currentPage != "background") return "no backdrop page";
        for (size_t i = 0; i < store->cards.size(); ++i)
            if (store->cards[i]->item->itemId == kBought) {
                for (int k = 0; k < 6 && store->slider->currentPage() < static_cast<int>(i / 6) + 1; ++k) {
                    tap(Game::centreOf(*store->rightArrow));
                    wait(500);
                }
                tap(Game::centreOf(*store->cards[i]->view));
            }
        wait(300);
        if (!overlaySettled()) return "the backdrop's pop-up never settled";
        auto* confirm = g_.overlayScene<grubbly::ConfirmBuyOverlay>();
        if (!confirm || !confirm->actionButton) return "no buy button for the backdrop";
        tap(Game::centreOf(*confirm->actionButton));
        wait(800);
        return {};
    }
    std::string leaveStore() {
        command("key back");
        if (!waitUntil([&] { return g_.scene() == "mainMenu"; }, 1000)) return "no way back from the store";
        wait(400);
        return {};
    }

    std::string coins() {
        auto* store = g_.current<grubbly::EnhanceScene>();
        if (!store || !store->buyCoinButton) return "no coin button in the store";
        tap(Game::centreOf(*store->buyCoinButton));
        if (!waitUntil([&] { return g_.scene() == "inAppPurchase"; }, 1000)) return "no coin shop";
        wait(400);
        auto* shop = g_.current<grubbly::InAppPurchaseScene>();
        std::shared_ptr<eng::Group> pack;
        for (const auto& p : shop->panels)
            if (p->name == std::string("pack_") + kCoinPackId) pack = p;
        if (!pack) return "no smallest pack";
        // The smallest pack is the last on the strip: slide the strip until it shows.
        const float right = g_.engine->contentWidth() - 80;
        for (int i = 0; i < 6 && Game::centreOf(*pack).x > right; ++i) {
            drag({400, 160}, {100, 160});
            wait(600);
        }
        tap(Game::centreOf(*pack));
        wait(200);
        auto sandbox = std::dynamic_pointer_cast<svc::DesktopPurchaseService>(g_.state->services.store);
        auto alert = sandbox ? sandbox->currentAlert() : nullptr;
        if (g_.db().isMemoryOnly()) {
            // Nothing bought now could be kept: the shop asks the store for nothing.
            if (alert) return "a pack asked for on a run that cannot be saved";
            wait(500);
        } else {
            if (!alert || alert->buttonLabel(1) != "Buy") return "no sandbox store asking to buy";
            const eng::Rect2 b = alert->buttonBounds(1);
            tap({b.x + b.w / 2, b.y + b.h / 2});
            wait(500);
        }
        if (!tapNamed("shopQuit")) return "no way out of the coin shop";
        if (!waitUntil([&] { return g_.scene() == "enhance"; }, 1000)) return "not back in the store";
        wait(400);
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
        if (!waitUntil([&] { return g_.scene() == "game"; }, 1000)) return "no day";
        wait(300);
        bool wasted = !waste;
        int served = 0;
        for (int guard = 0; inDay() && guard < 4000; ++guard) {
            grubbly::IFriend* f = waiting();
            if (!f) {
                wait(50);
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
        }
        if (!wasted || served < 2) return "the day served " + std::to_string(served) + " orders";
        if (!waitUntil([&] { return g_.scene() == "endOfDay"; }, 3000)) return "no report after the day";
        return {};
    }
    std::string report(const char* button) {
        wait(2000);
        if (!tapNamed(button)) return std::string("no ") + button + " button on the report";
        if (std::string(button) == "menu" && !waitUntil([&] { return g_.scene() == "mainMenu"; }, 1200))
            return "no menu after the report";
        wait(300);
        return {};
    }

    Game& g_;
    FrameHook hook_;
    SteppingBackend backend_;
    std::string script_;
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
    // m with today's claim taken out, to compare a save before and after a restart.
    Money withoutClaim(Money m) const {
        m.items.erase(granted);
        m.rewardDay = base.rewardDay;
        m.rewards = base.rewards;
        m.lastRun = base.lastRun;
        return m;
    }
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
        // A payment or a waste moves the cash and the earning alike; only the like reward, the
        // purchase (and a coin pack) move one without the other.
        const long long gap = base.cash - base.earning + (m.liked ? kLikeReward : 0) - (bought ? price : 0) +
                              (m.adRemoved ? kCoinPack : 0);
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

    // m with the reward and a credited coin pack taken out: what a restart must leave as it was.
    Money settled(Money m) const {
        m = withoutClaim(m);
        if (m.adRemoved) m.cash -= kCoinPack;
        m.adRemoved = false;
        return m;
    }

  private:
    void add(const Money& m) {
        seen.insert(m.key());
        earnings[sessionDays(m)].insert(m.earning);
    }
};

// A coin purchase (the session's pack) the sandbox store holds unfinished from an earlier run, as a
// run that ended before the credit leaves it.
inline void plantPendingCoin(Game& g, const std::filesystem::path& dataDir) {
    std::string product;
    for (const auto& p : grubbly::coinPacks(g.state->keys.PACKAGEID))
        if (p.itemId == kCoinPackId) product = p.productIds.at("Android");
    std::ofstream(dataDir / "Documents" / "sandbox-store.json") << nlohmann::json{
        {"unfinished",
         {{{"identifier", "sandbox-earlier"},
           {"productIdentifier", product}}}}}.dump();
}

// A coin purchase the sandbox store still holds unfinished in the data folder.
inline bool pendingCoin(const std::filesystem::path& dataDir) {
    std::ifstream in(dataDir / "Documents" / "sandbox-store.json");
    const auto j = nlohmann::json::parse(in, nullptr, false);
    return j.is_object() && j.contains("unfinished") && j["unfinished"].is_array() &&
           !j["unfinished"].empty();
}

// The next start after a stop: the reward is paid if it was not, a coin purchase the store still
// holds is credited (once) as soon as the shop starts the store, and nothing else changes. Empty
// when so; else what went wrong.
inline std::string restartChecks(const Ledger& l, const std::filesystem::path& dataDir, const Money& left) {
    const bool pending = pendingCoin(dataDir);
    Game again(startOn(dataDir, today()));
    again.run(600);
    if (again.db().movedAside()) return "the restart moved the save aside";
    if (again.db().isMemoryOnly()) return "the restart could not open the save";
    again.go("inAppPurchase", nullptr, 600);
    const Money after = moneyOf(again.db());
    if (auto why = l.consistent(after); !why.empty()) return "after the restart: " + why + " " + after.str();
    if (!l.claimed(after)) return "the restart did not pay the reward";
    if (after.adRemoved != (left.adRemoved || pending)) return "the coin purchase was lost or made up";
    if (pendingCoin(dataDir)) return "the store still holds the coin purchase after crediting it";
    if (l.settled(after) != l.settled(left))
        return "the restart changed more than the reward and the coin:\n" + after.str() + "\n" + left.str();
    return {};
}

} // namespace faults
