#pragma once
// Helpers many screens share: the toast, the affordable-items badge, the tutorial prompts and
// the in-use lookups. Stateless: everything goes through the save and the catalogue passed in.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/DisplayObject.hpp"
#include "game/datatables/CatalogEntry.hpp"

namespace eng {
class Engine;
}

namespace grubbly {
class dbManager;
class Catalog;
class Translator;

// The scene group a tutorial prompt is shown in, with the scene's pause and resume (the day has
// both; other scenes leave them empty).
struct TutorialHost {
    eng::Engine* engine = nullptr;
    std::weak_ptr<eng::Group> group;
    std::function<void()> pauseGame, resumeGame;
    std::function<void(const std::string&)> logEvent; // analytics, for "Skip Tutorial"
    const Translator* i18n = nullptr;                 // the prompts' texts
    bool tall = false;
    // What prompt n points at, in content points, as it is on screen now: first the object to
    // touch, then (prompt 1) the order's number or (7, 8) where to drag to and the order's
    // balloon, which the box keeps clear of. Empty: the table's place.
    std::function<std::vector<eng::Rect2>(int prompt)> targets;
    std::shared_ptr<eng::Group> tutMask; // the prompt on screen
    int currentTut = 0;
    int shown = 0; // the number of the prompt on screen
    bool promptUp() const { return tutMask && !tutMask->removed(); }
};

namespace commonFunctions {

std::shared_ptr<eng::Group> showToast(eng::Engine& engine, const std::string& text, bool autoHide);

// A veil over the whole visible screen (letterbox included) that swallows every touch and tap
// meant for what lies beneath. Inserted on top of parent when one is given.
std::shared_ptr<eng::Rect> newScreenVeil(eng::Engine& engine, eng::Group* parent, eng::Color fill);

// Counts what the cash can buy (one type, or every store type when absent) and shows the red
// badge on the parent at (x, y): a new count replaces the badge, none removes it.
void showAffordCount(eng::Engine& engine, const std::optional<std::string>& type, dbManager& db,
                     const Catalog& catalog, eng::Group& parent, float x, float y);
int affordableCount(const std::optional<std::string>& type, dbManager& db, const Catalog& catalog);

// Shows the prompt unless it is done or another prompt is up (one at a time); pauses the host
// first. True when it is shown.
bool showTutorial(TutorialHost& host, int number, dbManager& db);
// The desk took a piece: when it is the one the prompt on screen asks for, the chain moves on.
void tutorialPiecePlaced(TutorialHost& host, const std::string& piece, dbManager& db);

std::shared_ptr<CatalogEntry> getInUseAccessories(const std::string& type,
                                                  const std::vector<std::shared_ptr<CatalogEntry>>& items);

// Equips a granted piece only while fewer than 9 burger pieces are equipped.
void setInUseIngredient(const std::string& itemId, bool inUse, dbManager& db);

} // namespace commonFunctions
} // namespace grubbly
