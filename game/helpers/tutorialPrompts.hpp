#pragma once
// The twelve first-time prompts: what each points at, its text and arrow, and what a touch on
// its sensor does. Prompts 1 to 7 walk through the first burger; the rest come once each.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Geometry.hpp"
#include "engine/display/DisplayObject.hpp"

namespace grubbly {

class dbManager;
struct TutorialHost;

// The screen a prompt is laid out on: W x H content, A the physical (visible) width.
struct PromptScreen {
    float W = 480, H = 320, A = 480;
    bool tall = false;
};

enum class SensorAction {
    Next,         // 1-6: a tap moves on to the next prompt
    RemoveResume, // 7-9: a touch starting removes the prompt and resumes the host
    Remove,       // 10-12: a touch starting removes the prompt
};

struct TutorialPrompt {
    int id = 0;
    std::string textKey;
    std::function<eng::Vec2(const PromptScreen&, const eng::Rect2& sensor)> textAt;
    std::function<eng::Rect2(const PromptScreen&)> sensor; // left, top, width, height
    bool dragArrow = false;
    float arrowAngle = 0;
    // Pointing arrow: its position. Dragging arrow: its target (it starts at the sensor's centre).
    std::function<eng::Vec2(const PromptScreen&, const eng::Rect2& sensor)> arrowAt;
    SensorAction action = SensorAction::Next;
};

namespace tutorialPrompts {

inline constexpr int count = 12;
// The group a prompt is built in carries this name, its number ("prompt"), its sensor ("sensor",
// a Rect2 in its parent's units) and the centre of its skip button ("skip").
inline constexpr const char* kPromptName = "tutorialPrompt";

const TutorialPrompt* find(int id);
PromptScreen screenOf(const TutorialHost& host);

// Builds the prompt into group: sensor, shield, text box, arrow and "SKIP ALL".
void loadTutLayout(const TutorialPrompt& prompt, TutorialHost& host, const std::shared_ptr<eng::Group>& group,
                   std::function<void()> next, std::function<void()> resume, dbManager& db);

} // namespace tutorialPrompts
} // namespace grubbly
