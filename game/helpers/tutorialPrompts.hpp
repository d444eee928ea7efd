#pragma once
// The twelve first-time prompts: what each points at, its text and arrow, and what a touch on
// its sensor does. Prompts 1 to 7 walk through the first burger; the rest come once each.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Geometry.hpp"
#include "engine/display/DisplayObject.hpp"

namespace grubbly {

class dbManager;
struct TutorialHost;

// The screen a prompt is laid out on: W x H content, A the physical (visible) width; the visible
// area itself, which is larger than the content on screens of another shape.
struct PromptScreen {
    float W = 480, H = 320, A = 480;
    bool tall = false;
    eng::Rect2 visible{0, 0, 480, 320};
};

enum class SensorAction {
    Next,         // 1-6: the host moves on once the desk has taken the piece asked for
    RemoveResume, // 7-9: a touch starting removes the prompt and resumes the host
    Remove,       // 10-12: a touch starting removes the prompt, and goes on to what it points at
};

struct TutorialPrompt {
    int id = 0;
    std::string textKey;
    // Where the prompt points when its host cannot say where the object is (left, top, width,
    // height): the place the object has on a plain 480 or 568 wide screen.
    std::function<eng::Rect2(const PromptScreen&)> sensor;
    bool dragArrow = false;
    float arrowAngle = 0; // the way the arrow points (0 right, 90 down); a dragging arrow's look
    SensorAction action = SensorAction::Next;
};

namespace tutorialPrompts {

inline constexpr int count = 12;
// The group a prompt is built in carries this name, its number ("prompt"), its sensor ("sensor",
// a Rect2 in its parent's units) and the centre of its skip button ("skip").
inline constexpr const char* kPromptName = "tutorialPrompt";

const TutorialPrompt* find(int id);
PromptScreen screenOf(const TutorialHost& host);
// Prompts 1 to 6 each ask for one piece of the first burger, by its picture name; none for others.
std::optional<std::string> askedPiece(int id);

// An object's box in content points less the parts of it that siblings drawn in front of it and
// taking touches cover: where a touch really reaches it.
eng::Rect2 touchableBounds(const eng::DisplayObject& object);

// Where the parts of a prompt go, from what it points at (all in content points).
struct Layout {
    eng::Rect2 sensor;
    eng::Vec2 arrow;                 // a pointing arrow's resting place, or a dragging arrow's start
    std::optional<eng::Vec2> dragTo; // a dragging arrow's end
    eng::Vec2 text;                  // the text box's centre, kept on screen
    std::optional<eng::Vec2> extraArrow, extraText; // prompt 1's second box, at the order's number
};
inline constexpr float kBoxW = 255, kBoxH = 105, kArrowLength = 36;
inline constexpr float kSwing = 20; // how far a pointing arrow moves towards its object and back
// targets: what the host says the prompt points at (see TutorialHost::targets); empty: the table.
Layout layout(const TutorialPrompt& prompt, const PromptScreen& s, const std::vector<eng::Rect2>& targets);

// Builds the prompt into group: sensor, shield, text box, arrow and "SKIP ALL".
void loadTutLayout(const TutorialPrompt& prompt, TutorialHost& host, const std::shared_ptr<eng::Group>& group,
                   std::function<void()> resume, dbManager& db);

} // namespace tutorialPrompts
} // namespace grubbly
