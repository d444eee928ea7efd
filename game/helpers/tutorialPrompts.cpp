#include "game/helpers/tutorialPrompts.hpp"

#include <cmath>
#include <vector>

#include "engine/Engine.hpp"
#include "game/commonFunctions.hpp"
#include "game/config/constants.hpp"
#include "game/dbManager.hpp"
#include "game/helpers/motion.hpp"
#include "game/i18n/translate.hpp"

namespace grubbly::tutorialPrompts {
namespace {

using eng::Rect2;
using eng::Vec2;
using S = PromptScreen;

float centreY(const Rect2& r) {
    return r.y + r.h / 2;
}
Rect2 pick(const S& s, Rect2 normal, Rect2 tall) {
    return s.tall ? tall : normal;
}

std::vector<TutorialPrompt> makeTable() {
    std::vector<TutorialPrompt> t;
    auto add = [&](TutorialPrompt p) { t.push_back(std::move(p)); };
    add({1, "tapbottbun",
         [](const S& s, const Rect2&) {
             return Vec2{0.52f * s.W, s.H - 70};
         },
         [](const S& s) {
             return Rect2{s.W - 75, s.H - 115, 80, 70};
         },
         false, 0,
         [](const S& s, const Rect2&) {
             return Vec2{s.W - 90, s.H - 85};
         },
         SensorAction::Next});
    add({2, "tappatty",
         [](const S&, const Rect2& r) {
             return Vec2{360, centreY(r)};
         },
         [](const S& s) {
             return pick(s, {120, 165, 60, 60}, {0.2f * s.A, s.H - 145, 53, 50});
         },
         false, 180,
         [](const S& s, const Rect2& r) {
             return Vec2{s.tall ? 0.35f * s.W : 0.4f * s.W, centreY(r)};
         },
         SensorAction::Next});
    add({3, "tapcheese",
         [](const S&, const Rect2& r) {
             return Vec2{300, centreY(r)};
         },
         [](const S& s) {
             return pick(s, {60, 165, 60, 60}, {0.1f * s.A, s.H - 145, 53, 50});
         },
         false, 180,
         [](const S& s, const Rect2& r) {
             return Vec2{s.tall ? 118.0f : 160.0f, centreY(r)};
         },
         SensorAction::Next});
    add({4, "tapsalad",
         [](const S&, const Rect2& r) {
             return Vec2{240, centreY(r)};
         },
         [](const S&) {
             return Rect2{-5, 165, 60, 60};
         },
         false, 180,
         [](const S& s, const Rect2& r) {
             return Vec2{0.15f * s.W, centreY(r)};
         },
         SensorAction::Next});
    add({5, "taptopbun",
         [](const S& s, const Rect2&) {
             return Vec2{s.W - 260, s.H - 220};
         },
         [](const S& s) {
             return Rect2{s.W - 75, s.H - 165, 80, 70};
         },
         false, 45,
         [](const S& s, const Rect2&) {
             return Vec2{0.8f * s.W, s.H - 180};
         },
         SensorAction::Next});
    add({6, "tapketchup",
         [](const S&, const Rect2& r) {
             return Vec2{r.x - 90, r.y - 120};
         },
         [](const S& s) {
             return pick(s, {s.W / 2 + 20, s.H - 60, 30, 60}, {0.54f * s.A, s.H - 50, 50, 50});
         },
         false, 45,
         [](const S&, const Rect2& r) {
             return Vec2{r.x - 40, r.y - 20};
         },
         SensorAction::Next});
    add({7, "dragburger",
         [](const S&, const Rect2&) {
             return Vec2{320, 100};
         },
         [](const S& s) {
             return Rect2{s.W - 235, s.H - 155, 155, 120};
         },
         true, 225,
         [](const S& s, const Rect2&) {
             return Vec2{60, s.H - 220};
         },
         SensorAction::RemoveResume});
    add({8, "dragsoda",
         [](const S&, const Rect2&) {
             return Vec2{320, 100};
         },
         [](const S& s) {
             return pick(s, {190, s.H - 155, 60, 60}, {0.4f * s.A, s.H - 165, 60, 60});
         },
         true, 225,
         [](const S& s, const Rect2&) {
             return Vec2{60, s.H - 220};
         },
         SensorAction::RemoveResume});
    add({9, "tapstore",
         [](const S&, const Rect2&) {
             return Vec2{350, 140};
         },
         [](const S& s) {
             return Rect2{s.W - 80, 0, 40, 40};
         },
         false, 270,
         [](const S&, const Rect2& r) {
             return Vec2{r.x - 5, 70};
         },
         SensorAction::RemoveResume});
    add({10, "buypickle",
         [](const S&, const Rect2& r) {
             return Vec2{110, centreY(r)};
         },
         [](const S& s) {
             return pick(s, {260, s.H / 2 + 40, 90, 80}, {0.53f * s.A, s.H / 2 + 40, 90, 80});
         },
         false, 0,
         [](const S& s, const Rect2& r) {
             return Vec2{0.5f * s.W, centreY(r)};
         },
         SensorAction::Remove});
    add({11, "notenoughcoin",
         [](const S&, const Rect2&) {
             return Vec2{320, 100};
         },
         [](const S& s) {
             return pick(s, {60, 90, 70, 20}, {0.14f * s.A, 90, 70, 20});
         },
         false, 180,
         [](const S&, const Rect2&) {
             return Vec2{170, 100};
         },
         SensorAction::Remove});
    add({12, "posttogetreward",
         [](const S&, const Rect2&) {
             return Vec2{250, 60};
         },
         [](const S&) {
             return Rect2{440, 5, 35, 80};
         },
         false, 0,
         [](const S&, const Rect2&) {
             return Vec2{400, 50};
         },
         SensorAction::Remove});
    return t;
}

const std::vector<TutorialPrompt>& table() {
    static const std::vector<TutorialPrompt> t = makeTable();
    return t;
}

// Arrow movements run outside the day's registry: they keep going while the day is paused.
void swing(eng::Engine& e, std::weak_ptr<eng::Image> weak, Vec2 from, Vec2 to, bool out) {
    auto arrow = weak.lock();
    if (!arrow || arrow->removed()) return;
    const Vec2 dest = out ? to : from;
    eng::Engine* ep = &e;
    e.transitions().to(
        arrow, {{eng::Prop::X, dest.x}, {eng::Prop::Y, dest.y}},
        motion(
            500, 0, [ep, weak, from, to, out] { swing(*ep, weak, from, to, !out); }, eng::Easing::InOutQuad));
}

void dragLoop(eng::Engine& e, std::weak_ptr<eng::Image> weak, Vec2 from, Vec2 to) {
    auto arrow = weak.lock();
    if (!arrow || arrow->removed()) return;
    arrow->x = from.x;
    arrow->y = from.y;
    arrow->alpha = 1;
    eng::Engine* ep = &e;
    e.transitions().to(
        arrow, {{eng::Prop::X, to.x}, {eng::Prop::Y, to.y}}, motion(600, 500, [ep, weak, from, to] {
            auto a = weak.lock();
            if (!a || a->removed()) return;
            ep->transitions().to(a, {{eng::Prop::Alpha, 0}},
                                 motion(500, 300, [ep, weak, from, to] { dragLoop(*ep, weak, from, to); }));
        }));
}

std::shared_ptr<eng::Image> pointingArrow(eng::Engine& e, eng::Group* g, Vec2 at, float angle) {
    auto arrow = eng::newImage(g, "media/tutorials/arrow.png", 36, 36.67f);
    arrow->x = at.x;
    arrow->y = at.y;
    arrow->rotation = angle;
    const float rad = angle * 3.14159265f / 180.0f;
    swing(e, arrow, at, {at.x + 20 * std::cos(rad), at.y + 20 * std::sin(rad)}, true);
    return arrow;
}

void textBox(eng::Group* g, const std::string& text, Vec2 at) {
    auto box = eng::newImage(g, "media/tutorials/box.png", 255, 105);
    box->x = at.x;
    box->y = at.y;
    auto label = eng::newText(g, text, at.x, at.y, hoboFont, 14);
    label->color = eng::Color::rgb(0, 0, 0);
    if (label->width() > 145) {
        label->setWrapWidth(145);
        label->align = eng::TextAlign::Center;
    }
}

// Four panels around the sensor that swallow every touch and tap.
void shield(eng::Group* g, const S& s, float originX, const Rect2& r) {
    const float left = originX, right = originX + s.A, top = 0, bottom = s.H;
    auto panel = [&](float x0, float y0, float x1, float y1) {
        if (x1 <= x0 || y1 <= y0) return;
        auto p = eng::newRect(g, (x0 + x1) / 2, (y0 + y1) / 2, x1 - x0, y1 - y0);
        p->fill = eng::Color::rgb(25, 123, 255, 1);
        p->addTouchListener([](eng::TouchEvent&) { return true; });
        p->addTapListener([](eng::TapEvent&) { return true; });
    };
    panel(left, top, right, r.y);
    panel(left, r.y, r.x, r.y + r.h);
    panel(r.x + r.w, r.y, right, r.y + r.h);
    panel(left, r.y + r.h, right, bottom);
}

} // namespace

const TutorialPrompt* find(int id) {
    if (id < 1 || id > count) return nullptr;
    return &table()[static_cast<size_t>(id - 1)];
}

PromptScreen screenOf(const TutorialHost& host) {
    PromptScreen s;
    if (host.engine) {
        s.W = host.engine->contentWidth();
        s.H = host.engine->contentHeight();
        s.A = host.engine->actualContentWidth();
    }
    s.tall = host.tall;
    return s;
}

void loadTutLayout(const TutorialPrompt& prompt, TutorialHost& host, const std::shared_ptr<eng::Group>& group,
                   std::function<void()> next, std::function<void()> resume, dbManager& db) {
    eng::Engine& e = *host.engine;
    const S s = screenOf(host);
    const Rect2 r = prompt.sensor(s);
    eng::Group* g = group.get();
    std::weak_ptr<eng::Group> weakGroup = group;
    TutorialHost* h = &host;
    const Translator untranslated;
    const Translator& tr = host.i18n ? *host.i18n : untranslated;

    auto sensor = eng::newRect(g, r.x + r.w / 2, r.y + r.h / 2, r.w, r.h);
    sensor->fill = eng::Color::rgb(0, 0, 0, 1);
    shield(g, s, e.screenOriginX(), r);

    std::shared_ptr<eng::Image> arrow;
    const Vec2 at = prompt.arrowAt(s, r);
    if (prompt.dragArrow) {
        arrow = eng::newImage(g, "media/tutorials/arrow.png", 54, 55);
        arrow->rotation = prompt.arrowAngle;
        dragLoop(e, arrow, {r.x + r.w / 2, r.y + r.h / 2}, at);
    } else {
        arrow = pointingArrow(e, g, at, prompt.arrowAngle);
    }
    std::vector<std::weak_ptr<eng::Image>> arrows{arrow};
    if (prompt.id == 1) {
        // The order balloon's number is explained by a second box and arrow.
        textBox(g, tr("The number indicates total ingredients in the order - minus the buns"),
                {0.6f * s.W, 0.2f * s.H});
        arrows.push_back(pointingArrow(e, g, {0.5f * s.W - 100, 0.2f * s.H}, 180));
    }
    const Vec2 textAt = prompt.textAt(s, r);
    textBox(g, tr(prompt.textKey), textAt);

    auto stopArrows = [&e, arrows] {
        for (const auto& w : arrows)
            if (auto a = w.lock()) e.transitions().cancel(a.get());
    };
    auto removePrompt = [h, weakGroup] {
        if (auto grp = weakGroup.lock()) grp->removeSelf();
        if (h->tutMask == weakGroup.lock()) h->tutMask.reset();
    };

    switch (prompt.action) {
    case SensorAction::Next:
        sensor->addTapListener([stopArrows, next](eng::TapEvent&) {
            stopArrows();
            next();
            return false; // the tap also reaches the desk beneath
        });
        break;
    case SensorAction::RemoveResume:
    case SensorAction::Remove: {
        const bool resumes = prompt.action == SensorAction::RemoveResume;
        sensor->addTouchListener([stopArrows, removePrompt, resume, resumes](eng::TouchEvent& ev) {
            if (ev.phase != eng::TouchPhase::Began) return false;
            stopArrows();
            removePrompt();
            if (resumes && resume) resume();
            return false;
        });
        break;
    }
    }

    // "SKIP ALL" in the box's bottom-right corner.
    auto skip = eng::newImage(g, "media/tutorials/button.png", 70, 25);
    skip->x = textAt.x + 255.0f / 2 - 45;
    skip->y = textAt.y + 105.0f / 2 - 23;
    // What the prompt lets through and where it can be skipped, for whoever reads the screen.
    group->name = kPromptName;
    group->set("prompt", prompt.id);
    group->set("sensor", r);
    group->set("skip", Vec2{skip->x, skip->y});
    auto skipLabel = eng::newText(g, "SKIP ALL", skip->x, skip->y, hoboFont, 9);
    skipLabel->color = eng::Color::rgb(255, 255, 255);
    dbManager* d = &db;
    eng::Image* skipPtr = skip.get();
    skip->addTouchListener([&e, skipPtr, d, h, stopArrows, removePrompt, resume](eng::TouchEvent& ev) {
        if (ev.phase == eng::TouchPhase::Began) e.setFocus(skipPtr, ev.id);
        if (ev.phase != eng::TouchPhase::Ended) return true;
        e.setFocus(nullptr, ev.id);
        if (!skipPtr->hitTest({ev.x, ev.y})) return true; // released elsewhere: no skip
        for (int i = 1; i <= count; ++i)
            d->setTutorialRan(i);
        if (h->logEvent) h->logEvent("Skip Tutorial");
        stopArrows();
        removePrompt();
        if (resume) resume();
        return true;
    });
}

} // namespace grubbly::tutorialPrompts
