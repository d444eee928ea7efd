#pragma once
// The game's look for a push button, as an eng::Button: a picture and its pressed twin (or the
// same picture), and an optional label with its pressed colour. The action runs when the finger
// is lifted over the button; the label is the button's labelText() (the child named "label").
#include <functional>
#include <memory>
#include <string>

#include "engine/widgets/Button.hpp"

namespace eng {
class Engine;
}

namespace grubbly {

struct ButtonLook {
    std::string up, down; // pictures; down may be empty
    float width = 0, height = 0;
    std::string label = {};
    std::string font = {};
    float fontSize = 12;
    eng::Color labelColor = eng::Color::rgb(255, 255, 255);
    eng::Color labelPressed = eng::Color::rgb(255, 255, 255);
    bool embossed = false;
    float labelX = 0; // the label's offset from the centre (clear of an icon)
};

std::shared_ptr<eng::Button> gameButton(eng::Engine& engine, eng::Group* parent, const ButtonLook& look,
                                        float x, float y, std::function<void()> onRelease);

} // namespace grubbly
