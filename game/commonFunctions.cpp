/*
 * Draws small overlays (a toast, an input-blocking veil, a count badge, a tutorial prompt) and
 * reads or updates the save through the dbManager it is given. It keeps no state of its own: the
 * current badge is remembered on its parent object, and the prompt on screen in TutorialHost. The
 * badge takes its number from affordableCount and is rebuilt only when that number changes.
 * Prompts form a chain in which showTutorial puts one up, and tutorialPiecePlaced takes it down
 * and asks for the next number.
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

std::shared_ptr<eng::Rect> newScreenVeil(eng::Engine& e, eng::Group* parent, eng::Color fill) {
    auto veil = eng::newRect(parent, e.screenOriginX() + e.actualContentWidth() / 2,
                             e.screenOriginY() + e.actualContentHeight() / 2, e.actualContentWidth(),
                             e.actualContentHeight());
    veil->fill = fill;
    // Returning true marks the event as handled, so it goes no further. Touches and taps are
    // separate events, so each needs its own listener.
    veil->addTouchListener([](eng::TouchEvent&) { return true; });
    veil->addTapListener([](eng::TapEvent&) { return true; });
    return veil;
}

std::shared_ptr<eng::Group> showToast(eng::Engine& engine, const std::string& text, bool autoHide) {
    auto group = eng::newGroup(&engine.toastLayer());
    auto back = eng::newRect(group.get(), 0, 0, 10, 10);
    auto label = eng::newText(group.get(), text, 0, 0, hoboFont, 20);
    label->embossed = true;
    label->color = eng::Color::rgb(250, 204, 46);
    // The backing starts at a dummy 10 by 10 because its real size depends on the text, which can
    // be measured only once the label exists.
    back->w = label->width() + 20;
    back->h = label->height() + 8;
    back->fill = eng::Color::rgb(0, 0, 0, 160);
    group->x = engine.contentWidth() / 2;
    group->y = engine.contentHeight() / 2;
    if (autoHide) {
        // The callbacks hold the toast weakly, so one that has gone in the meantime simply ends
        // the chain. The engine is held as a plain pointer and must outlive the transitions.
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
    // Without autoHide nothing here removes the toast, so the caller has to keep this pointer and
    // call removeSelf itself.
    return group;
}

int affordableCount(const std::optional<std::string>& type, dbManager& db, const Catalog& catalog) {
    const long long cash = db.getTotalCash();
    // Only the catalogue's affordable entries not yet marked owned are looked up, each by its key:
    // every departing customer recounts, and a save can hold any number of item rows.
    auto countType = [&](const std::string& t) {
        const CatalogTable* table = catalog.table(t);
        if (!table) return 0;
        int n = 0;
        for (const auto& e : table->list) {
            // A price equal to the cash still counts: with 500 in hand, an entry at 500 is
            // affordable and one at 501 is not.
            if (e->unlocked || e->unlockPrice > cash) continue;
            // The mark is written through to the catalogue's entry even though catalog is const,
            // so later recounts skip this lookup for owned items.
            if (db.ownsItem(e->itemId, t))
                e->unlocked = true; // owned: as the store marks it when it reads the rows
            else
                ++n;
        }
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
    std::shared_ptr<eng::Group> old;
    if (const auto* weak = parent.get<std::weak_ptr<eng::Group>>("affordCount")) old = weak->lock();
    // A badge can be off the screen while something still holds it; it is treated as absent so
    // that a new one gets drawn.
    if (old && old->removed()) old.reset();
    if (old) {
        const int* shown = old->get<int>("count");
        // An unchanged count leaves the badge alone, so its growing animation does not restart on
        // each recount. The x and y passed in are then ignored.
        if (shown && *shown == count) return;
        // A badge shows what the cash buys now: an old figure, or one where nothing is left, goes.
        old->removeSelf();
        parent.set("affordCount", std::weak_ptr<eng::Group>());
    }
    // This comes after the removal above, so a count that falls from 2 to 0 clears the old badge
    // and draws none.
    if (count <= 0) return;
    auto badge = eng::newGroup(&parent);
    badge->x = x;
    badge->y = y;
    badge->name = "affordCount";
    auto dot = eng::newCircle(badge.get(), 0, 0, 10);
    dot->fill = eng::Color::rgb(230, 0, 0);
    auto label = eng::newText(badge.get(), std::to_string(count), 0, 0, hoboFont, 10);
    label->embossed = true;
    // The label starts at a tenth of its size so that the transition has something to grow from.
    label->xScale = label->yScale = 0.1f;
    engine.transitions().to(label, {{eng::Prop::XScale, 1}, {eng::Prop::YScale, 1}}, motion(300));
    badge->set("count", count);
    parent.set("affordCount", std::weak_ptr<eng::Group>(badge));
}

bool showTutorial(TutorialHost& host, int number, dbManager& db) {
    if (db.isTutorialRan(number) || host.promptUp()) return false;
    auto group = host.group.lock();
    if (!group || group->removed()) return false;
    const TutorialPrompt* prompt = tutorialPrompts::find(number);
    if (!prompt) return false;
    // All the refusals come before this point, so a call that returns false never leaves the host
    // paused.
    if (host.pauseGame) host.pauseGame();
    auto mask = eng::newGroup();
    group->insert(mask);
    // Set before the layout is loaded, because promptUp() and tutorialPiecePlaced judge the
    // current prompt by these two fields.
    host.tutMask = mask;
    host.shown = number;
    tutorialPrompts::loadTutLayout(*prompt, host, mask, host.resumeGame, db);
    return true;
}

void tutorialPiecePlaced(TutorialHost& host, const std::string& piece, dbManager& db) {
    if (!host.promptUp() || tutorialPrompts::askedPiece(host.shown) != piece) return;
    // The old prompt must be gone first, since showTutorial refuses while promptUp() is true.
    // After prompt 7, for instance, 8 is asked for.
    host.tutMask->removeSelf();
    host.tutMask.reset();
    host.currentTut = host.shown + 1;
    // The chain keeps the host paused; should it end early, the host goes on.
    if (!showTutorial(host, host.currentTut, db) && host.resumeGame) host.resumeGame();
}

// Returns the first match in list order and skips null entries; nullptr means nothing of that type
// is in use.
std::shared_ptr<CatalogEntry> getInUseAccessories(const std::string& type,
                                                  const std::vector<std::shared_ptr<CatalogEntry>>& items) {
    for (const auto& e : items)
        if (e && e->type == type && e->inUse) return e;
    return nullptr;
}

void setInUseIngredient(const std::string& itemId, bool inUse, dbManager& db) {
    // Patties are stored apart from the other ingredients but share the limit: 6 ingredients and 2
    // patties make 8, so one more is accepted. At 9 the save stays as it was and the caller is not
    // told.
    const auto pieces = db.getInUseIngredients().size() + db.getInUsePatties().size();
    if (pieces < 9) db.setUseItem(itemId, inUse);
}

} // namespace grubbly::commonFunctions
