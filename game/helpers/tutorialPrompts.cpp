/*
 * Turns a tutorial prompt's number into an overlay on the running game: a sensor left open to
 * touches, panels that block the rest of the screen, one or two text boxes with arrows, and a skip
 * button. A fixed table gives the default place, arrow angle and touch action; layout works out
 * positions from it, or from the targets the host reports, without touching the display;
 * loadTutLayout then builds the objects and wires their listeners. The arrows keep moving by
 * starting the next movement from the end of the last, through weak pointers, so the chain ends
 * once the arrow is gone. The listeners keep plain pointers to the engine, host and database, so
 * these must outlive the prompt.
 */
#include "game/helpers/tutorialPrompts.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Engine.hpp"
#include "game/commonFunctions.hpp"
#include "game/config/constants.hpp"
#include "game/datas/OrderGenerator.hpp"
#include "game/dbManager.hpp"
#include "game/helpers/motion.hpp"
#include "game/i18n/translate.hpp"

namespace grubbly::tutorialPrompts {
namespace {

using eng::Rect2;
using eng::Vec2;
using S = PromptScreen;

Rect2 pick(const S& s, Rect2 normal, Rect2 tall) {
    return s.tall ? tall : normal;
}

// The places are those of a plain 480 or 568 wide screen; a host that knows where its objects
// really are says so (TutorialHost::targets) and the prompt points there instead.
std::vector<TutorialPrompt> makeTable() {
    using A = SensorAction;
    // Wraps a constant rectangle as a sensor function, for places that are the same on both screen
    // shapes.
    auto fixed = [](Rect2 r) { return [r](const S&) { return r; }; };
    // Rows must stay in id order without gaps and number exactly count, because find takes the row
    // at id - 1 and never compares the id.
    return {
        {1, "tapbottbun",
         [](const S& s) {
             return Rect2{s.W - 75, s.H - 115, 80, 70};
         },
         false, 0, A::Next},
        {2, "tappatty",
         [](const S& s) {
             // On a tall screen the place scales with the physical width: with A = 568 and H = 320
             // the box starts at 113.6, 175 instead of 120, 165.
             return pick(s, {120, 165, 60, 60}, {0.2f * s.A, s.H - 145, 53, 50});
         },
         false, 180, A::Next},
        {3, "tapcheese",
         [](const S& s) {
             return pick(s, {60, 165, 60, 60}, {0.1f * s.A, s.H - 145, 53, 50});
         },
         false, 180, A::Next},
        {4, "tapsalad", fixed({-5, 165, 60, 60}), false, 180, A::Next},
        {5, "taptopbun",
         [](const S& s) {
             return Rect2{s.W - 75, s.H - 165, 80, 70};
         },
         false, 45, A::Next},
        {6, "tapketchup",
         [](const S& s) {
             return pick(s, {s.W / 2 + 20, s.H - 60, 30, 60}, {0.54f * s.A, s.H - 50, 50, 50});
         },
         false, 45, A::Next},
        {7, "dragburger",
         [](const S& s) {
             return Rect2{s.W - 235, s.H - 155, 155, 120};
         },
         true, 225, A::RemoveResume},
        {8, "dragsoda",
         [](const S& s) {
             return pick(s, {190, s.H - 155, 60, 60}, {0.4f * s.A, s.H - 165, 60, 60});
         },
         true, 225, A::RemoveResume},
        {9, "tapstore",
         [](const S& s) {
             return Rect2{s.W - 80, 0, 40, 40};
         },
         false, 270, A::RemoveResume},
        {10, "buypickle",
         [](const S& s) {
             return pick(s, {260, s.H / 2 + 40, 90, 80}, {0.53f * s.A, s.H / 2 + 40, 90, 80});
         },
         false, 0, A::Remove},
        {11, "notenoughcoin",
         [](const S& s) {
             return pick(s, {60, 90, 70, 20}, {0.14f * s.A, 90, 70, 20});
         },
         false, 180, A::Remove},
        {12, "posttogetreward", fixed({440, 5, 35, 80}), false, 0, A::Remove},
    };
}

Vec2 centreOf(const Rect2& r) {
    return {r.x + r.w / 2, r.y + r.h / 2};
}
// Unit vector for an angle on a screen whose y grows downwards: 90 gives (0, 1), down, and 225
// gives about (-0.71, -0.71), up and to the left.
Vec2 direction(float degrees) {
    const float rad = degrees * 3.14159265f / 180.0f;
    return {std::cos(rad), std::sin(rad)};
}
// From a box's centre to its edge along d.
float reach(const Rect2& r, Vec2 d) {
    // The nearer of the side edge and the top or bottom edge is where the ray leaves the box. For
    // the 255 x 105 text box this is 127.5 going right and 52.5 going up. An axis with almost no
    // movement is left out, which also avoids dividing by zero.
    float t = 1e9f;
    if (std::fabs(d.x) > 1e-4f) t = std::min(t, r.w / 2 / std::fabs(d.x));
    if (std::fabs(d.y) > 1e-4f) t = std::min(t, r.h / 2 / std::fabs(d.y));
    return t;
}
Rect2 around(Vec2 c, float w, float h) {
    return {c.x - w / 2, c.y - h / 2, w, h};
}
float overlap(const Rect2& a, const Rect2& b) {
    const Rect2 i = intersect(a, b);
    return i.w * i.h;
}
// A box's centre moved so the whole box stays inside the visible screen.
Vec2 keepOnScreen(Vec2 c, const S& s) {
    constexpr float m = 2;
    const Rect2& v = s.visible;
    // std::clamp needs its lower bound not to exceed the upper. On a screen narrower than the box
    // the max makes both equal, so the box sits at the left margin; the next line does the same at
    // the top. With a visible width of 480 from 0, the centre stays between 129.5 and 350.5.
    c.x = std::clamp(c.x, v.x + kBoxW / 2 + m, std::max(v.x + kBoxW / 2 + m, v.x + v.w - kBoxW / 2 - m));
    c.y = std::clamp(c.y, v.y + kBoxH / 2 + m, std::max(v.y + kBoxH / 2 + m, v.y + v.h - kBoxH / 2 - m));
    return c;
}
// The text box: behind the arrow if it fits there, else beside what it must not cover, on screen.
// avoid[0] is what the prompt points at.
Vec2 placeBox(const S& s, Vec2 behindFrom, Vec2 away, const std::vector<Rect2>& avoid) {
    const Rect2 box{0, 0, kBoxW, kBoxH};
    std::vector<Vec2> tries;
    // Half the box along the direction plus a gap of 6, so the box's near edge, not its centre,
    // stands just behind behindFrom. Straight up that is 52.5 + 6 = 58.5.
    const float d = reach(box, away) + 6;
    tries.push_back({behindFrom.x + away.x * d, behindFrom.y + away.y * d});
    // avoid must hold at least one box, since front() on an empty vector is undefined.
    const Rect2& t = avoid.front();
    Rect2 all = t;
    for (const Rect2& r : avoid)
        all = unite(all, r);
    const Vec2 c = centreOf(t);
    // The fallbacks, in order of preference: above, below, left and right of the union of the
    // avoided boxes, lined up with the centre of what is pointed at.
    tries.push_back({c.x, all.y - 6 - kBoxH / 2});
    tries.push_back({c.x, all.y + all.h + 6 + kBoxH / 2});
    tries.push_back({all.x - 6 - kBoxW / 2, c.y});
    tries.push_back({all.x + all.w + 6 + kBoxW / 2, c.y});
    Vec2 best{};
    float bestCover = 1e18f;
    for (Vec2 p : tries) {
        // Clamping comes before measuring, because pushing a place back on screen can move it over
        // something it had cleared.
        p = keepOnScreen(p, s);
        float cover = 0;
        for (const Rect2& r : avoid)
            cover += overlap(around(p, kBoxW, kBoxH), r);
        // A later place must cover at least half a square point less to win, so near ties go to
        // the earlier one. The first place that covers nothing ends the search; if none does, the
        // least covering one is used.
        if (cover < bestCover - 0.5f) {
            bestCover = cover;
            best = p;
        }
        if (cover <= 0) break;
    }
    return best;
}

const std::vector<TutorialPrompt>& table() {
    // Built on first use and never changed afterwards, so the pointers find hands out stay valid.
    static const std::vector<TutorialPrompt> t = makeTable();
    return t;
}

// Arrow movements run outside the day's registry: they keep going while the day is paused.
void swing(eng::Engine& e, std::weak_ptr<eng::Image> weak, Vec2 from, Vec2 to, bool out) {
    // One leg of the swing; its end starts the opposite leg by flipping out. The callback holds
    // the arrow weakly, so it does not keep a discarded arrow alive, and a removed arrow gets no
    // further leg.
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
    // Each round has to restore the place and the alpha, because the previous one ended at the
    // drop point, faded out.
    arrow->x = from.x;
    arrow->y = from.y;
    arrow->alpha = 1;
    eng::Engine* ep = &e;
    e.transitions().to(
        arrow, {{eng::Prop::X, to.x}, {eng::Prop::Y, to.y}}, motion(600, 500, [ep, weak, from, to] {
            // The prompt may have been removed during the slide, so the arrow is looked up again
            // before the fade starts.
            auto a = weak.lock();
            if (!a || a->removed()) return;
            ep->transitions().to(a, {{eng::Prop::Alpha, 0}},
                                 motion(500, 300, [ep, weak, from, to] { dragLoop(*ep, weak, from, to); }));
        }));
}

// Swings from its resting place 20 points further along the way it points, into the object.
std::shared_ptr<eng::Image> pointingArrow(eng::Engine& e, eng::Group* g, Vec2 at, float angle) {
    auto arrow = eng::newImage(g, "media/tutorials/arrow.png", kArrowLength, 36.67f);
    arrow->x = at.x;
    arrow->y = at.y;
    arrow->rotation = angle;
    const Vec2 d = direction(angle);
    swing(e, arrow, at, {at.x + kSwing * d.x, at.y + kSwing * d.y}, true);
    return arrow;
}

void textBox(eng::Group* g, const std::string& text, Vec2 at) {
    auto box = eng::newImage(g, "media/tutorials/box.png", kBoxW, kBoxH);
    box->x = at.x;
    box->y = at.y;
    box->name = "promptBox";
    auto label = eng::newText(g, text, at.x, at.y, hoboFont, 14);
    label->color = eng::Color::rgb(0, 0, 0);
    // Only text wider than 145 is wrapped and centred; shorter text stays on one line.
    if (label->width() > 145) {
        label->setWrapWidth(145);
        label->align = eng::TextAlign::Center;
    }
}

// Four panels around the sensor, over the whole visible screen, that swallow every touch and tap.
void shield(eng::Group* g, const S& s, const Rect2& r) {
    const float left = s.visible.x, right = s.visible.x + s.visible.w;
    const float top = s.visible.y, bottom = s.visible.y + s.visible.h;
    auto panel = [&](float x0, float y0, float x1, float y1) {
        // A sensor that reaches past the screen's edge leaves nothing to cover on that side.
        // Prompt 4 starts at x = -5, so on a screen starting at 0 its left panel would run from 0
        // to -5 and is skipped.
        if (x1 <= x0 || y1 <= y0) return;
        auto p = eng::newRect(g, (x0 + x1) / 2, (y0 + y1) / 2, x1 - x0, y1 - y0);
        p->fill = eng::Color::rgb(25, 123, 255, 1);
        p->name = "shield";
        p->addTouchListener([](eng::TouchEvent&) { return true; });
        p->addTapListener([](eng::TapEvent&) { return true; });
    };
    // The top and bottom panels take the full width and the side panels only the sensor's height,
    // so the four meet without overlapping and leave just the sensor open.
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

std::optional<std::string> askedPiece(int id) {
    const Order first = OrderGenerator::tutorialBurger();
    // The prompt number doubles as the piece's position in the first burger: prompt 1 asks for
    // pieces[0]. A burger with fewer pieces gives none for the numbers beyond it.
    if (id < 1 || id > 6 || static_cast<size_t>(id) > first.pieces.size()) return std::nullopt;
    return first.pieces[static_cast<size_t>(id - 1)].imgName;
}

PromptScreen screenOf(const TutorialHost& host) {
    PromptScreen s;
    // Without an engine the defaults of PromptScreen stand, a 480 x 320 screen.
    if (host.engine) {
        const eng::Engine& e = *host.engine;
        s.W = e.contentWidth();
        s.H = e.contentHeight();
        s.A = e.actualContentWidth();
        s.visible = {e.screenOriginX(), e.screenOriginY(), e.actualContentWidth(), e.actualContentHeight()};
    }
    s.tall = host.tall;
    return s;
}

Rect2 touchableBounds(const eng::DisplayObject& object) {
    Rect2 r = object.contentBounds();
    const eng::Group* parent = object.parent();
    if (!parent) return r;
    const auto& kids = parent->children();
    // Children later in the list are drawn in front, so the walk starts just after the object
    // itself.
    for (size_t i = static_cast<size_t>(std::max(0, parent->indexOf(&object))) + 1; i < kids.size(); ++i) {
        const auto& o = *kids[i];
        // A sibling that is hidden, removed or has no listeners takes no touches and so cuts
        // nothing off.
        if (o.removed() || !o.isVisible || !(o.hasTouchListeners() || o.hasTapListeners())) continue;
        const Rect2 f = o.contentBounds();
        const Rect2 cut = intersect(r, f);
        if (cut.w <= 0 || cut.h <= 0) continue;
        // Keep the largest of the four parts beside the one in front.
        const Rect2 parts[] = {{r.x, r.y, f.x - r.x, r.h},
                               {f.x + f.w, r.y, r.x + r.w - (f.x + f.w), r.h},
                               {r.x, r.y, r.w, f.y - r.y},
                               {r.x, f.y + f.h, r.w, r.y + r.h - (f.y + f.h)}};
        // Example: a 100 x 50 box at 0, 0 with a sibling in front from x = 70 to 120 over its full
        // height keeps the left part, 70 x 50. If no part is left, the result is an empty box at
        // the same corner. The cuts follow one another, each working on what the last one left.
        Rect2 best{r.x, r.y, 0, 0};
        for (const Rect2& p : parts)
            if (p.w > 0 && p.h > 0 && p.w * p.h > best.w * best.h) best = p;
        r = best;
    }
    return r;
}

Layout layout(const TutorialPrompt& prompt, const S& s, const std::vector<Rect2>& targets) {
    Layout l;
    // The meaning of targets depends on the prompt. The first is what it points at; the second is
    // the customer for a dragging prompt, or the order's number for prompt 1; further ones are
    // read only by dragging prompts, as boxes to keep clear.
    l.sensor = targets.empty() ? prompt.sensor(s) : targets.front();
    const Rect2& r = l.sensor;
    const Vec2 c = centreOf(r);
    std::vector<Rect2> avoid{r};
    if (prompt.dragArrow) {
        l.arrow = c;
        // Where the customer is, or the first seat.
        l.dragTo = targets.size() > 1 ? centreOf(targets[1]) : Vec2{60, s.H - 220};
        avoid.push_back(around(*l.dragTo, 54, 55));
        for (size_t i = 2; i < targets.size(); ++i) // what else must stay in sight (the order)
            avoid.push_back(targets[i]);
        // A dragging arrow has no side to stand behind, so the text is first tried straight above
        // the object's top edge.
        l.text = placeBox(s, {c.x, r.y}, {0, -1}, avoid);
        return l;
    }
    // A pointing arrow rests with its tip just short of the object's edge.
    const Vec2 d = direction(prompt.arrowAngle);
    // Distance between the two centres. Prompt 1 points right at an 80 x 70 box: 40 to the edge, 4
    // of gap and 18 for half the arrow make 62. The swing of 20 then carries the tip 16 points
    // into the object.
    const float toEdge = reach(r, d) + 4 + kArrowLength / 2;
    l.arrow = {c.x - d.x * toEdge, c.y - d.y * toEdge};
    const float tail = toEdge + kArrowLength / 2 + 8; // the arrow's own bounding box, turned
    // The image is 36 x 36.67 with a diagonal of about 51.4, so a square of 52 holds it at any
    // angle.
    avoid.push_back(around(l.arrow, 52, 52));
    l.text = placeBox(s, {c.x - d.x * tail, c.y - d.y * tail}, {-d.x, -d.y}, avoid);
    if (prompt.id == 1 && targets.size() > 1) {
        // The second box explains the order's number: its arrow points at the number from the right.
        const Rect2& n = targets[1];
        const Vec2 nc = centreOf(n);
        // Clear of it even at the near end of its swing: the number must stay readable.
        l.extraArrow = Vec2{n.x + n.w + 4 + kSwing + kArrowLength / 2, nc.y};
        // The first text box is already placed and counts as an obstacle here, so the second one
        // gives way to it.
        std::vector<Rect2> avoid2{n, around(*l.extraArrow, 52, 52), around(l.text, kBoxW, kBoxH)};
        l.extraText = placeBox(s, {l.extraArrow->x + kArrowLength / 2 + 4, nc.y}, {1, 0}, avoid2);
    } else if (prompt.id == 1) {
        // Without a reported number the places are plain fractions of the content: on 480 x 320
        // the arrow rests at 140, 64 and the text at 288, 64.
        l.extraArrow = Vec2{0.5f * s.W - 100, 0.2f * s.H};
        l.extraText = Vec2{0.6f * s.W, 0.2f * s.H};
    }
    return l;
}

void loadTutLayout(const TutorialPrompt& prompt, TutorialHost& host, const std::shared_ptr<eng::Group>& group,
                   std::function<void()> resume, dbManager& db) {
    // host.engine must be set here, although screenOf can do without it. The targets are asked for
    // once, so the prompt does not follow an object that moves later.
    eng::Engine& e = *host.engine;
    const S s = screenOf(host);
    const std::vector<Rect2> targets = host.targets ? host.targets(prompt.id) : std::vector<Rect2>{};
    const Layout l = layout(prompt, s, targets);
    const Rect2& r = l.sensor;
    eng::Group* g = group.get();
    std::weak_ptr<eng::Group> weakGroup = group;
    TutorialHost* h = &host;
    // Stands in for a host without a translator and yields the English texts. It is only needed
    // while the labels are built, so a local is enough.
    const Translator untranslated;
    const Translator& tr = host.i18n ? *host.i18n : untranslated;

    auto sensor = eng::newRect(g, r.x + r.w / 2, r.y + r.h / 2, r.w, r.h);
    sensor->fill = eng::Color::rgb(0, 0, 0, 1);
    sensor->name = "sensor";
    shield(g, s, r);

    std::shared_ptr<eng::Image> arrow;
    if (prompt.dragArrow) {
        arrow = eng::newImage(g, "media/tutorials/arrow.png", 54, 55);
        arrow->rotation = prompt.arrowAngle;
        dragLoop(e, arrow, l.arrow, *l.dragTo);
    } else {
        arrow = pointingArrow(e, g, l.arrow, prompt.arrowAngle);
    }
    arrow->name = "promptArrow";
    // Held weakly, so that the listeners below do not keep the arrow images alive.
    std::vector<std::weak_ptr<eng::Image>> arrows{arrow};
    if (l.extraArrow && l.extraText) {
        textBox(g, tr("The number indicates total ingredients in the order - minus the buns"), *l.extraText);
        auto second = pointingArrow(e, g, *l.extraArrow, 180);
        second->name = "numberArrow";
        arrows.push_back(second);
    }
    textBox(g, tr(prompt.textKey), l.text);

    auto stopArrows = [&e, arrows] {
        for (const auto& w : arrows)
            if (auto a = w.lock()) e.transitions().cancel(a.get());
    };
    // The host's mask is cleared only while it is still this group; a prompt that has since taken
    // its place stays.
    auto removePrompt = [h, weakGroup] {
        if (auto grp = weakGroup.lock()) grp->removeSelf();
        if (h->tutMask == weakGroup.lock()) h->tutMask.reset();
    };

    // 1-6: the touch goes on to the desk beneath, which says when the piece asked for is on
    // the board (commonFunctions::tutorialPiecePlaced); a refused piece moves nothing on.
    if (prompt.action != SensorAction::Next) {
        // Prompts 10 to 12 go away without calling resume; 7 to 9 call it, after the prompt is
        // gone.
        const bool resumes = prompt.action == SensorAction::RemoveResume;
        sensor->addTouchListener([stopArrows, removePrompt, resume, resumes](eng::TouchEvent& ev) {
            if (ev.phase != eng::TouchPhase::Began) return false;
            stopArrows();
            removePrompt();
            if (resumes && resume) resume();
            // Returning false lets the same touch go on to the object beneath, so the burger can
            // be dragged with the touch that dismissed the prompt.
            return false;
        });
    }

    // "SKIP ALL" in the box's bottom-right corner.
    auto skip = eng::newImage(g, "media/tutorials/button.png", 70, 25);
    // The button's centre. Being 70 x 25, it ends 10 points from the box's right edge and 10.5
    // from its bottom.
    skip->x = l.text.x + kBoxW / 2 - 45;
    skip->y = l.text.y + kBoxH / 2 - 23;
    skip->name = "skipAll";
    // What the prompt lets through and where it can be skipped, for whoever reads the screen.
    group->name = kPromptName;
    group->set("prompt", prompt.id);
    group->set("sensor", r);
    group->set("skip", Vec2{skip->x, skip->y});
    auto skipLabel = eng::newText(g, "SKIP ALL", skip->x, skip->y, hoboFont, 9);
    skipLabel->color = eng::Color::rgb(255, 255, 255);
    dbManager* d = &db;
    // A plain pointer, because the button owns the listener: a shared one captured there would
    // keep the button alive through itself.
    eng::Image* skipPtr = skip.get();
    skip->addTouchListener([&e, skipPtr, d, h, stopArrows, removePrompt, resume](eng::TouchEvent& ev) {
        // Taking the focus brings the end of the touch here even if the finger has slid off the
        // button.
        if (ev.phase == eng::TouchPhase::Began) e.setFocus(skipPtr, ev.id);
        if (ev.phase != eng::TouchPhase::Ended) return true;
        // The focus is given back before the prompt can be removed, so it is not left on a button
        // that is gone.
        e.setFocus(nullptr, ev.id);
        if (!skipPtr->hitTest({ev.x, ev.y})) return true; // released elsewhere: no skip
        // Marks the whole set as run, not just the prompt on show.
        for (int i = 1; i <= count; ++i)
            d->setTutorialRan(i);
        if (h->logEvent) h->logEvent("Skip Tutorial");
        stopArrows();
        removePrompt();
        // Unlike the sensor, skipping resumes the host whichever prompt was showing.
        if (resume) resume();
        return true;
    });
}

} // namespace grubbly::tutorialPrompts
