#pragma once
// The small modal panels outside services show over the game (the social network's sign-in code,
// the microblog's PIN): a veil that swallows every touch, a rounded card, texts and buttons, all
// on the engine's alert layer so no scene change hides them. The look follows the game's: thick
// dark outline, cream card, one red main button. The back key presses the panel's back action.
#include <functional>
#include <memory>
#include <string>

#include "engine/display/DisplayObject.hpp"

namespace eng {
class Engine;
}

namespace svc {

struct PanelStyle {
    std::string font = "system";     // texts and button labels (the game passes its display font)
    std::string codeFont = "system"; // large codes
    eng::Color paper = eng::Color::rgb(255, 246, 224);
    eng::Color outline = eng::Color::rgb(92, 58, 30);
    eng::Color ink = eng::Color::rgb(70, 42, 22);
    eng::Color link = eng::Color::rgb(28, 86, 170);
    eng::Color primary = eng::Color::rgb(214, 52, 42);
    eng::Color primaryPressed = eng::Color::rgb(168, 34, 28);
    eng::Color primaryInk = eng::Color::rgb(255, 255, 255);
    eng::Color secondary = eng::Color::rgb(236, 224, 198);
    eng::Color secondaryPressed = eng::Color::rgb(206, 190, 160);
    eng::Color veil = eng::Color::rgb(0, 0, 0, 140);
};

class ServicePanel : public eng::Group {
  public:
    // A card of the given size centred on the content area, already on the alert layer.
    static std::shared_ptr<ServicePanel> open(eng::Engine& engine, float width, float height,
                                              PanelStyle style);
    ServicePanel(eng::Engine& engine, PanelStyle style); // use open()

    const PanelStyle& style() const { return style_; }
    float centerX() const { return cx_; }
    float centerY() const { return cy_; }

    // A centred text, y relative to the card's centre; wraps at wrapWidth when it is wider.
    std::shared_ptr<eng::Text> addText(const std::string& text, float dy, float size, eng::Color color,
                                       const std::string& font, float wrapWidth = 0);
    // A rounded button, centred at (dx, dy) from the card's centre. action runs when a touch that
    // began on it ends on it.
    std::shared_ptr<eng::Group> addButton(const std::string& label, float dx, float dy, float w, float h,
                                          bool primary, std::function<void()> action);
    void setButtonEnabled(const std::shared_ptr<eng::Group>& button, bool enabled);
    void setOnBack(std::function<void()> onBack) { onBack_ = std::move(onBack); }

    bool isOpen() const { return open_ && !removed(); }
    // Takes the panel away; no action runs. Safe from inside one of its own buttons.
    void close();

  private:
    void build(float width, float height);
    eng::Engine& engine_;
    PanelStyle style_;
    std::function<void()> onBack_;
    int keyListener_ = 0;
    float cx_ = 0, cy_ = 0;
    bool open_ = true;
};

} // namespace svc
