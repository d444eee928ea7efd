/*
 * Draws small interface parts over a scene (a veil, a toast, a count badge, tutorial steps) and
 * answers questions about items and their use. The badge takes its number from affordableCount()
 * and is remembered on its parent, so a later call can tell whether it is still current. Tutorial
 * steps form a chain in which finishing one starts the next. The delayed callbacks hold plain
 * pointers to the engine, host and save, which must therefore outlive them.
 */
#include "game/commonFunctions.hpp"

#include "engine/Engine.hpp"
#include "game/config/constants.hpp"
#include "game/dataMapper.hpp"
#include "game/datatables/catalog.hpp"
#include "game/dbManager.hpp"
#include "game/helpers/motion.hpp"
#include "game/helpers/tutorialPrompts.hpp"

namespace grubbly::commonFunctions {

// Uses the actual screen, not just the content area, so the margins are covered too. With an
// origin of -44 and an actual width of 568, the centre is -44 + 284 = 240.
std::shared_ptr<eng::Rect> newScreenVeil(eng::Engine& e, eng::Group* parent, eng::Color fill) {
    auto veil = eng::newRect(parent, e.screenOriginX() + e.actualContentWidth() / 2,
                             e.screenOriginY() + e.actualContentHeight() / 2, e.actualContentWidth(),
                             e.actualContentHeight());
    veil->fill = fill;
    veil->addTouchListener([](eng::TouchEvent&) { return true; });
    veil->addTapListener([](eng::TapEvent&) { return true; });
    return veil;
}

std::shared_ptr<eng::Group> showToast(eng::Engine& engine, const std::string& text, bool autoHide) {
    auto group = eng::newGroup(&engine.toastLayer());
    // The size here is provisional: the box is fitted below once the label can be measured, so a
    // text 100 wide gets a box 120 wide.
    auto back = eng::newRect(group.get(), 0, 0, 10, 10);
    auto label = eng::newText(group.get(), text, 0, 0, hoboFont, 20);
    label->embossed = true;
    label->color = eng::Color::rgb(250, 204, 46);
    back->w = label->width() + 20;
    back->h = label->height() + 8;
    back->fill = eng::Color::rgb(0, 0, 0, 160);
    group->x = engine.contentWidth() / 2;
    group->y = engine.contentHeight() / 2;
    if (autoHide) {
        // The callbacks hold the toast weakly, so one removed early is simply left alone. The
        // fade-out is started from the end of the first transition. Without autoHide, removing the
        // toast is up to the caller.
        std::weak_ptr<eng::Group> weak = group;
        eng::Engine* e = &engine;
        engine.transitions().to(group, {{eng::Prop::Alpha, 1}}, motion(300, 300, [weak, e] {
                                    auto g = weak.lock();
                                    if (!g) return;
                                    e->transitions().to(g, {{eng::Prop::Alpha, 0}}, motion(300, 2000, [weak] {
                                                            if (auto gg = weak.lock()) gg->removeSelf();
                                                        }));
                                }));
    }
    return group;
}

int affordableCount(const std::optional<std::string>& type, dbManager& db, const Catalog& catalog) {
    const long long cash = db.getTotalCash();
    auto countType = [&](const std::string& t) {
        int n = 0;
        // Each item is checked against the whole cash, not what would remain after buying others:
        // with 100 in cash, two locked items at 80 count as 2. A price equal to the cash counts.
        for (const auto& e : dataMapper::getItemsByType(db, catalog, t))
            if (!e->unlocked && e->unlockPrice <= cash) ++n;
        return n;
    };
    if (type) return countType(*type);
    int total = 0;
    for (const auto& t : catalog.itemTypes().badgeTypes())
        total += countType(t);
    return total;
}

void showAffordCount(eng::Engine& engine, const std::optional<std::string>& type, dbManager& db,
                     const Catalog& catalog, eng::Group& parent, float x, float y) {
    const int count = affordableCount(type, db, catalog);
    if (count <= 0) return;
    // The parent keeps only a weak pointer, so the note does not keep a badge alive. A live badge
    // with the same number stays, which avoids playing the growing animation again.
    if (const auto* old = parent.get<std::weak_ptr<eng::Group>>("affordCount")) {
        if (auto badge = old->lock(); badge && !badge->removed()) {
            const int* shown = badge->get<int>("count");
            if (shown && *shown == count) return;
        }
    }
    auto badge = eng::newGroup(&parent);
    badge->x = x;
    badge->y = y;
    auto dot = eng::newCircle(badge.get(), 0, 0, 10);
    dot->fill = eng::Color::rgb(230, 0, 0);
    auto label = eng::newText(badge.get(), std::to_string(count), 0, 0, hoboFont, 10);
    label->embossed = true;
    label->xScale = label->yScale = 0.1f;
    engine.transitions().to(label, {{eng::Prop::XScale, 1}, {eng::Prop::YScale, 1}}, motion(300));
    badge->set("count", count);
    parent.set("affordCount", std::weak_ptr<eng::Group>(badge));
}

void showTutorial(TutorialHost& host, int number, dbManager& db) {
    // Ends the chain at a step that has already run, before anything is paused or drawn.
    if (db.isTutorialRan(number)) return;
    auto group = host.group.lock();
    if (!group || group->removed()) return;
    if (host.pauseGame) host.pauseGame();
    const TutorialPrompt* prompt = tutorialPrompts::find(number);
    if (!prompt) return;
    auto mask = eng::newGroup();
    TutorialHost* h = &host;
    dbManager* d = &db;
    // Clears the old mask before starting another step. The number comes from currentTut, not from
    // this call's argument, so the host must keep currentTut in step: at 3, finishing leads to
    // tutorial 4.
    auto next = [h, d] {
        if (h->tutMask) h->tutMask->removeSelf();
        h->tutMask.reset();
        h->currentTut += 1;
        showTutorial(*h, h->currentTut, *d);
    };
    group->insert(mask);
    // Stored before the layout is loaded, so that next can find the mask and remove it.
    host.tutMask = mask;
    host.shown = number;
    tutorialPrompts::loadTutLayout(*prompt, host, mask, next, host.resumeGame, db);
}

std::shared_ptr<CatalogEntry> getInUseAccessories(const std::string& type,
                                                  const std::vector<std::shared_ptr<CatalogEntry>>& items) {
    // Empty entries are passed over, and the first match wins if several are in use.
    for (const auto& e : items)
        if (e && e->type == type && e->inUse) return e;
    return nullptr;
}

void setInUseIngredient(const std::string& itemId, bool inUse, dbManager& db) {
    // Ingredients and patties share one count: 7 and 2 in use make 9, and the save is then left
    // unchanged.
    const auto pieces = db.getInUseIngredients().size() + db.getInUsePatties().size();
    if (pieces < 9) db.setUseItem(itemId, inUse);
}

} // namespace grubbly::commonFunctions
