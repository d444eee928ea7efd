#pragma once
// A two-picture button: the pressed picture shows while the finger is on it, and the action runs
// when the finger is lifted over it.
#include <functional>
#include <memory>
#include <string>

#include "engine/display/DisplayObject.hpp"

namespace eng {
class Engine;
}

namespace grubbly {

struct PressButtonSpec {
    std::string up, down; // pictures; down may be empty
    float width = 0, height = 0;
    std::string label = {};
    std::string font = {};
    float fontSize = 12;
    eng::Color labelColor = eng::Color::rgb(255, 255, 255);
    eng::Color labelPressed = eng::Color::rgb(255, 255, 255);
    bool embossed = false;
};

std::shared_ptr<eng::Group> makePressButton(eng::Engine& engine, eng::Group* parent,
                                            const PressButtonSpec& opts, float x, float y,
                                            std::function<void()> onRelease);

} // namespace grubbly
