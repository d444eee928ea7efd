#pragma once
// The frame the tutorial book's two scenes share: the background, the header band, the back
// button with its pressed picture and the embossed yellow title. The band, the button and the
// title keep to the top of what is visible, so on a taller screen (a tablet) the band does not
// float below the edge.
#include <functional>
#include <memory>
#include <string>

#include "engine/display/DisplayObject.hpp"
#include "engine/widgets/Button.hpp"

namespace eng {
class Engine;
}

namespace grubbly {

struct BookFrame {
    std::shared_ptr<eng::Button> back; // named "back"
    std::shared_ptr<eng::Text> title;  // named "title"
};

// titleX is the title's centre; onBack runs when the back button is released (it plays no sound
// itself).
BookFrame bookFrame(eng::Engine& engine, eng::Group& view, const std::string& title, float titleX,
                    std::function<void()> onBack);

} // namespace grubbly
