#pragma once
// The built-in player: plays the real game through the touches and the back key a person uses,
// reading only the screen (ScreenView). Each frame it goes on with the gesture under way, or,
// when its hands are free, looks at the screen and decides: claim the daily reward, open the
// menu, follow the first-time hints, build what each balloon shows and drag it over, bin a burger
// nobody wants, shop between days (StorePlan), and start the next day, until it has played the
// days asked for. Its pace is a quick player's and runs on the game clock, so a window shows it
// at real speed and a headless run plays the same game as fast as the machine allows.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/autoplay/ScreenView.hpp"
#include "game/autoplay/StorePlan.hpp"

namespace grubbly {
struct SessionState;
}

namespace grubbly::autoplay {

// One played day, as the report file has it.
struct DayRecord {
    long long day = 0;
    long long earned = 0, tips = 0;
    long long waste = 0; // burgers binned
    long long stars = 0;
    int served = 0;     // customers who got all they ordered
    int lost = 0;       // customers who left with something still to come
    long long cash = 0; // after the store
    std::vector<std::string> bought;
    double serviceSeconds = 0; // average, seat to the last order handed over
    long long openSeconds = 0; // the day's clock
    double lengthSeconds = 0;  // the day on screen, first frame to the report
    std::string json() const;  // one line, no newline
};

// How fast the player's hands are, in game milliseconds.
struct Pace {
    double holdMs = 1000.0 / 60;     // a tap: finger down for a frame
    double tapGapMs = 140;           // from one tap to the next
    double dragMs = 250;             // a drag from start to release
    double dragGapMs = 120;          // after a drag
    double readNewMs = 900;          // reading a new customer's first order
    double readNextMs = 400;         // reading the next order of one already served
    double settleMs = 350;           // a screen, overlay or hint that has just appeared
    double lookEveryMs = 50;         // glancing at the screen while nothing needs doing
    double stuckMs = 30 * 60 * 1000; // no day finished in this long: give up
};

class Autoplayer {
  public:
    Autoplayer(SessionState& state, int days, Pace pace = {});
    ~Autoplayer();
    Autoplayer(const Autoplayer&) = delete;
    Autoplayer& operator=(const Autoplayer&) = delete;

    // Starts playing: from now on every frame of the engine moves it on.
    void start();
    bool finished() const { return finished_; }
    // Why it stopped before the days were played; empty otherwise.
    const std::string& problem() const { return problem_; }
    const std::vector<DayRecord>& records() const { return records_; }

    // Called with each day's record once the day and the shopping after it are done.
    std::function<void(const DayRecord&)> onDay;
    // Called once when the last day is recorded (or the player gives up).
    std::function<void()> onFinished;

    // The same call a frame makes; tests and the app use start() instead.
    void frame(double now);

  private:
    struct Step {
        enum Kind { Began, Moved, Ended, Back } kind;
        double at;
        Vec2 p;
    };
    // A choice of what the hands do next.
    struct Action {
        enum Kind { None, Tap, Drag } kind = None;
        Vec2 from, to;
        Rect2 target; // what the tap or the drag's start is meant to hit
    };

    void decide(const Screen& s);
    void playDay(const Screen& s);
    void onPrompt(const Screen& s, const Day& d, const Prompt& p);
    Action serve(const Day& d);
    void onReport(const Screen& s);
    void onStore(const Screen& s);
    void onConfirm(const Screen& s);
    void onMenu(const Screen& s);
    void track(const Day& d);
    void finishRecord(const Screen& s);
    void finish(const std::string& problem);

    void tap(Vec2 p);
    void drag(Vec2 from, Vec2 to, double ms);
    void backKey();
    void perform(const Action& a);
    bool tapButton(const Screen& s, const std::string& name);
    bool openTab(const Store& st, const std::string& id);
    bool stable(const Screen& s, const std::string& name) const;

    SessionState& state_;
    int days_;
    Pace pace_;
    int listener_ = 0;
    std::weak_ptr<const void> alive_; // the engine's
    double now_ = 0;
    bool finished_ = false;
    std::string problem_;
    std::deque<Step> steps_;
    double readyAt_ = 0;
    std::string settleKey_;
    double settledAt_ = 0;
    std::map<std::string, Button> lastButtons_;
    double lastProgress_ = 0;

    // The day on screen.
    std::uintptr_t dayId_ = 0;
    double dayStartedAt_ = 0;
    struct Seen {
        double seatedAt = -1;
        std::string order;
        double orderSince = 0;
        bool servedAll = false, everServed = false;
    };
    std::unordered_map<std::uintptr_t, Seen> seen_;
    int served_ = 0;
    std::vector<double> serviceTimes_;
    std::optional<std::uintptr_t> target_; // the customer whose burger is on the board
    std::string lastTry_;
    int tries_ = 0;
    std::unordered_map<std::uintptr_t, double> givenUpUntil_;
    long long lastTips_ = 0;
    double promptSince_ = 0;
    int promptSeen_ = 0;

    // Between days.
    long long reportDay_ = 0;
    std::optional<DayRecord> pending_;
    bool shopped_ = false;
    int storeTries_ = 0;
    std::vector<std::string> bought_;
    StorePlan plan_;
    std::set<std::string> surveyed_;
    std::optional<StoreMove> wanted_;
    bool hintedBuy_ = false;
    std::map<std::string, int> moveTries_;
    std::set<std::string> skip_;
    std::vector<DayRecord> records_;
};

} // namespace grubbly::autoplay
