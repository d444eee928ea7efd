/*
 * Stores a finished day and then shows the report on it. create turns the scene params into
 * results_, hands them to finishDay and builds the parts of the screen; showWill then places them
 * and plays the entrance once. The day has to be stored before the parts are built, because the
 * chart reads its title and its sales back from the save. drawLine makes the plotted line anew
 * whenever window_ changes. hideWill takes down the social box and the sound. The score and post
 * callbacks hold the SessionState pointer instead of the scene.
 */
#include "game/scenes/endOfDay.hpp"
#include "game/SceneNames.hpp"

#include "engine/Engine.hpp"
#include "game/SessionState.hpp"
#include "game/config/constants.hpp"
#include "game/helpers/gameButton.hpp"
#include "game/helpers/socialhelper.hpp"
#include "game/i18n/translate.hpp"

namespace grubbly {

namespace {
// Resting distance of the receipt's centre from the left screen edge: the 220-wide picture then
// covers 40 to 260.
constexpr float kReceiptX = 150;
// Distances of the chart's centre from the left screen edge. At -120 the 320-wide picture covers
// -280 to 40, so a strip with the pull tab stays in reach; at 170 it covers 10 to 330.
constexpr float kChartOut = 170, kChartIn = -120;
// The plot's origin inside the chart picture (320 x 170, drawn centred).
constexpr float kPlotLeft = -130, kPlotBase = 55;
} // namespace

void EndOfDayScene::create(const eng::SceneParams& params) {
    auto& e = engine();
    auto& db = state_.db();
    results_ = endOfDay::DayResults::fromParams(params);

    SessionState* s = &state_;
    endOfDay::SubmitScore submit;
    // Left empty without a game network, which finishDay takes as nothing to submit. The pointer
    // is tested again inside the call, in case it has been cleared by then.
    if (state_.gameNetwork)
        submit = [s](long long score) {
            if (s->gameNetwork) s->gameNetwork->submitScore(endOfDay::kLeaderboard, score);
        };
    drum_ = e.audio().loadSound("media/audio/day-end.mp3");
    // Runs ahead of the build calls below: buildChart expects the save to hold this day already
    // and the day counter to be one further.
    finishedDay_ = endOfDay::finishDay(db, results_, state_.eventLogger(), submit);

    auto& v = view();
    const float halfW = e.actualContentWidth() / 2, fullH = e.actualContentHeight();
    const float left = e.screenOriginX(), right = e.screenOriginX() + e.actualContentWidth();
    const float midY = e.screenOriginY() + fullH / 2;
    // Plain wooden halves: the menu's doors carry the restaurant's signs, which do not belong here.
    auto door = [&](bool leftHalf) {
        auto d = eng::newGroup(&v);
        d->y = midY;
        auto wood = eng::newRect(d.get(), 0, 0, halfW, fullH);
        wood->fill = eng::Color::rgb(176, 112, 62);
        wood->stroke = eng::Color::rgb(59, 35, 20);
        wood->strokeWidth = 2;
        for (int i = 1; i < 4; ++i) {
            // Seams at the quarter points: with halfW 240 the three fall at -60, 0 and 60.
            const float px = -halfW / 2 + halfW * static_cast<float>(i) / 4;
            auto plank = eng::newRect(d.get(), px, 0, 2, fullH - 4);
            plank->fill = eng::Color::rgb(140, 86, 46);
        }
        // Each handle sits 18 units from its door's inner edge, so the two face each other once
        // the doors meet.
        auto handle = eng::newCircle(d.get(), leftHalf ? halfW / 2 - 18 : -halfW / 2 + 18, 0, 7);
        handle->fill = eng::Color::rgb(250, 204, 46);
        handle->stroke = eng::Color::rgb(59, 35, 20);
        handle->strokeWidth = 2;
        return d;
    };
    // No x is set here; showWill puts the doors, the receipt and the buttons outside the screen
    // before they move in.
    leftDoor_ = door(true);
    rightDoor_ = door(false);
    veil_ = eng::newRect(&v, left + halfW, midY, halfW * 2, fullH);
    veil_->fill = eng::Color::rgb(40, 40, 40);
    buildReceipt();
    buildButtons();
    buildChart();
    (void)right;

    e.audio().play(drum_, {SOUND_CHANNEL});
    state_.ads().showFullscreenAd("chartboost#revmob");

    scope().onBack = [this, s] {
        s->logEvent("Go to MainMenu from EndOfDay using Android Back Button");
        if (s->buttonSound) engine().audio().play(s->buttonSound, {SOUND_CHANNEL});
        engine().scenes().gotoScene(scene::mainMenu, {"fade", 400});
        return true;
    };
}

// Positions are relative to the receipt's centre, since the pictures and texts are children of
// receipt_; moving the group moves them together.
void EndOfDayScene::buildReceipt() {
    receipt_ = eng::newGroup(&view());
    receipt_->y = engine().contentHeight() / 2;
    receipt_->name = "receipt";
    auto* g = receipt_.get();
    eng::newImage(g, "media/dayEnd/receipt.png", 220, 280);
    const auto ink = eng::Color::rgb(70, 40, 20);
    auto heading = [&](const std::string& key, float y) {
        auto t = eng::newText(g, state_.i18n(key), 0, y, hoboFont, 16);
        t->color = ink;
    };
    heading("customerrating", -112);
    // fromParams has clamped stars to 0..3, so the cast loses nothing, and 0 leaves the row empty.
    const int stars = static_cast<int>(results_.stars);
    for (int i = 0; i < stars; ++i) {
        auto star = eng::newImage(g, "media/dayEnd/star.png", 30, 29);
        // Centres the row for any count: three stars land at -34, 0 and 34, two at -17 and 17.
        star->x = 34.0f * (static_cast<float>(i) - (static_cast<float>(stars) - 1) / 2);
        star->y = -84;
        star->name = "star";
    }
    heading("todayachieve", -52);
    // Six rows, 22 apart, run from -24 to 86. Labels are anchored on the left at -92 and values on
    // the right at 92, so both columns stay flush whatever the text length.
    float y = -24;
    for (const auto& [key, value] : endOfDay::receiptLines(results_)) {
        auto label = eng::newText(g, state_.i18n(key), -92, y, hoboFont, 13);
        label->anchorX = 0;
        label->color = ink;
        auto shown = eng::newText(g, value, 92, y, hoboFont, 13);
        shown->anchorX = 1;
        shown->color = ink;
        shown->name = key;
        y += 22;
    }
}

void EndOfDayScene::buildButtons() {
    auto& e = engine();
    buttons_ = eng::newGroup(&view());
    auto* g = buttons_.get();
    SessionState* s = &state_;
    // Looks up buttonSound at the tap rather than now, so a handle that is set or cleared later is
    // respected.
    auto sound = [s, &e] {
        if (s->buttonSound) e.audio().play(s->buttonSound, {SOUND_CHANNEL});
    };
    auto button = [&](const char* img, float w, float h, float y, std::function<void()> act) {
        ButtonLook look{img, "", w, h};
        return gameButton(e, g, look, 0, y, [sound, act] {
            sound();
            act();
        });
    };
    // The names fb and tweet are searched for by the tutorial targets in showWill; renaming either
    // leaves the prompt without a place to point at.
    button("media/dayEnd/fb.png", 43.2f, 42.3f, 40, [this] { post(true); })->name = "fb";
    button("media/dayEnd/tweet.png", 43.2f, 42.3f, 90, [this] { post(false); })->name = "tweet";
    button("media/dayEnd/store.png", 43.2f, 42.3f, 140, [this, s] {
        s->logEvent("Go To Enhance from EndOfDay");
        goTo(scene::enhance);
    })->name = "store";
    button("media/dayEnd/x.png", 43.2f, 42.3f, 190, [this, s] {
        s->logEvent("Go to MainMenu from EndOfDay using button");
        goTo(scene::mainMenu);
    })->name = "menu";
    button("media/dayEnd/next.png", 72, 70, 262, [this, s] {
        s->logEvent("Start Next Day from EndOfDay");
        goTo(scene::game);
    })->name = "next";
    // Placed relative to the store button at y 140: 10 units left of its centre and 10 above.
    commonFunctions::showAffordCount(e, std::nullopt, state_.db(), state_.items(), *g, -10, 140 - 10);
}

void EndOfDayScene::buildChart() {
    auto& e = engine();
    chart_ = eng::newGroup(&view());
    chart_->x = e.screenOriginX() + kChartIn;
    chart_->y = e.contentHeight() - 95;
    auto* g = chart_.get();
    eng::newImage(g, "media/dayEnd/chart.png", 320, 170);
    // Storing the day moved the counter on, so after day 3 getDay gives 4 and the title says 3.
    auto title = eng::newText(g, state_.i18n.format("day", state_.db().getDay() - 1), -85, -62, hoboFont, 16);
    title->color = eng::Color::rgb(70, 40, 20);
    title->name = "chartTitle";
    // 100 above the base line is kChartHeight, the level that the best day in the window reaches.
    auto axis = eng::newText(g, "G$", kPlotLeft - 12, kPlotBase - 100, hoboFont, 10);
    axis->color = eng::Color::rgb(70, 40, 20);

    // The switch between the 5-day and the 30-day window.
    auto sw = eng::newGroup(g);
    sw->x = 60;
    sw->y = -62;
    sw->name = "chartSwitch";
    eng::newImage(sw.get(), "media/main_menu/menubutton.png", 112, 28);
    switchLabel_ = eng::newText(sw.get(), state_.i18n("switchtomonthly"), 0, 0, hoboFont, 11);
    // The label names the window a tap would bring, not the one on show: with 5 days drawn it
    // offers the monthly view.
    sw->addTapListener([this](eng::TapEvent&) {
        window_ = window_ == 5 ? 30 : 5;
        switchLabel_->setText(state_.i18n(window_ == 5 ? "switchtomonthly" : "switchtoweekly"));
        drawLine();
        return true;
    });
    sw->addTouchListener([](eng::TouchEvent&) { return true; });

    // The pull tab at the right end slides the panel out and back; its chevron shows which way.
    tabArrow_ = eng::newImage(g, "media/dayEnd/chart_tab.png", 30, 70);
    tabArrow_->x = 139;
    tabArrow_->y = -2;
    tabArrow_->name = "chartTabArrow";
    // A nearly invisible 50 x 50 pad over the arrow takes the touch, as the arrow picture is only
    // 30 wide.
    auto tab = eng::newRect(g, 139, 0, 50, 50);
    tab->fill = eng::Color::rgb(255, 255, 255, 3);
    tab->isHitTestable = true;
    tab->name = "chartTab";
    tab->addTouchListener([this](eng::TouchEvent& ev) {
        // One press toggles once; the later phases of the same touch change nothing.
        if (ev.phase != eng::TouchPhase::Began) return true;
        chartOut_ = !chartOut_;
        tabArrow_->xScale = chartOut_ ? -1.0f : 1.0f;
        const float left = engine().screenOriginX();
        engine().transitions().to(chart_, {{eng::Prop::X, left + (chartOut_ ? kChartOut : kChartIn)}}, {200});
        return true;
    });
    drawLine();
}

// Replaces the line whole, as the number of points changes with the window. line_ is still empty
// on the first call from buildChart.
void EndOfDayScene::drawLine() {
    if (line_) line_->removeSelf();
    // chartLine counts heights upwards while screen y grows downwards, so they are subtracted from
    // the base: the top value 100 ends at 55 - 100 = -45. x runs from -130 to at most 120.
    auto points = endOfDay::chartLine(state_.db().getTopDaysSales(window_), window_);
    for (auto& p : points)
        p = {kPlotLeft + p.x, kPlotBase - p.y};
    // As a child of chart_ the line slides with the panel.
    line_ = eng::newLine(chart_.get(), std::move(points));
    line_->color = eng::Color::rgb(0, 110, 30);
    line_->strokeWidth = 3;
}

void EndOfDayScene::post(bool facebook) {
    SessionState* s = &state_;
    // Only a post that went through earns the day's sharing reward, also when the answer comes
    // after the report has gone.
    auto listener = [s](const socialhelper::PostResult& r) {
        // dbManager is tested because the answer can arrive much later than the tap.
        if (!r.isError && s->dbManager) s->db().setPost(r.platform);
    };
    const std::string link = state_.keys.APPLK;
    if (facebook) {
        s->logEvent("Tap Facebook Like in EndOfDay");
        socialhelper::FbPost p{state_.i18n.format("fbienjoyplaying", link), state_.i18n("grubbly"), link,
                               state_.i18n("fbcaption"), ""};
        socialhelper::postToFb(state_, viewPtr(), p, listener);
    } else {
        s->logEvent("Tap Twitter Like in EndOfDay");
        socialhelper::postToTwitter(state_, viewPtr(), state_.i18n.format("ienjoyplaying", link), listener);
    }
}

void EndOfDayScene::goTo(const std::string& target) {
    auto& sm = engine().scenes();
    if (target == scene::enhance)
        sm.gotoScene(target, {"fromRight", 300});
    else
        sm.gotoScene(target, {"fade", 400});
}

// Runs at the first showing and again on the return from the store. What stands above the entered_
// test is repeated; the entrance below it is not.
void EndOfDayScene::showWill(const eng::SceneParams&) {
    auto& e = engine();
    SessionState* s = &state_;

    // Read now, so already advanced: 4 after the third day.
    const long long day = state_.db().getDay();
    tutHost_.engine = &e;
    tutHost_.i18n = &state_.i18n;
    tutHost_.group = viewPtr();
    tutHost_.tall = state_.settings.device.tall;
    tutHost_.logEvent = state_.eventLogger();
    // The prompt points at the two post buttons where they are on this screen.
    tutHost_.targets = [this](int) -> std::vector<eng::Rect2> {
        eng::DisplayObject *fb = nullptr, *tweet = nullptr;
        for (const auto& c : buttons_->children()) {
            if (c->name == "fb") fb = c.get();
            if (c->name == "tweet") tweet = c.get();
        }
        if (!fb || !tweet) return {};
        return {eng::unite(fb->contentBounds(), tweet->contentBounds())};
    };
    // The last entrance move ends at 1200 ms (1000 delay plus 200), so the post buttons have
    // arrived when their bounds are measured. Tutorial 12 is marked as run only if showTutorial
    // returns true; otherwise it stays due.
    scope().timer(1200, [this, s, day](const eng::TimerEvent&) {
        if (day == 4 && !s->db().isTutorialRan(12) && commonFunctions::showTutorial(tutHost_, 12, s->db()))
            s->db().setTutorialRan(12);
    });

    e.scenes().removeScene(scene::game);
    e.scenes().removeScene(scene::enhance);

    // The doors close, the veil darkens, then the receipt and the buttons slide in; back from the
    // store it is all there already.
    const float halfW = e.actualContentWidth() / 2;
    const float left = e.screenOriginX(), right = left + e.actualContentWidth();
    if (entered_) return;
    entered_ = true;
    auto& tr = e.transitions();
    // Starting places just outside the screen. With left 0 and a width of 480, the left door's
    // centre goes from -120 to 120 and the right one's from 600 to 360, so they meet at 240.
    leftDoor_->x = left - halfW / 2;
    rightDoor_->x = right + halfW / 2;
    veil_->alpha = 0;
    receipt_->x = right + 120;
    buttons_->x = right + 40;
    tr.to(leftDoor_, {{eng::Prop::X, left + halfW / 2}}, {500, 0, eng::Easing::InOutExpo});
    tr.to(rightDoor_, {{eng::Prop::X, right - halfW / 2}}, {500, 0, eng::Easing::InOutExpo});
    // Each delay equals the end of the step before: doors until 500, veil until 700, receipt until
    // 1000, buttons until 1200.
    tr.to(veil_, {{eng::Prop::Alpha, 0.4f}}, {200, 500});
    tr.to(receipt_, {{eng::Prop::X, left + kReceiptX}}, {300, 700});
    tr.to(buttons_, {{eng::Prop::X, right - 50}}, {200, 1000});
}

void EndOfDayScene::hideWill() {
    auto& e = engine();
    socialhelper::removeSocialBox(view());
    e.audio().stop(SOUND_CHANNEL);
    // The channel is stopped before its sound is disposed, and the reset keeps destroy from
    // disposing the drum a second time.
    if (drum_) e.audio().dispose(drum_);
    drum_.reset();
}

// Covers a scene taken down without hideWill having run; after hideWill the handle is already
// empty.
void EndOfDayScene::destroy() {
    if (drum_) engine().audio().dispose(drum_);
    drum_.reset();
}

} // namespace grubbly
