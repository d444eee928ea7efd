#include "game/helpers/gameButton.hpp"

namespace grubbly {

std::shared_ptr<eng::Button> gameButton(eng::Engine& engine, eng::Group* parent, const ButtonLook& look,
                                        float x, float y, std::function<void()> onRelease) {
    eng::ButtonOptions o;
    o.defaultFile = look.up;
    o.overFile = look.down;
    o.width = look.width;
    o.height = look.height;
    o.label = look.label;
    o.font = look.font;
    o.fontSize = look.fontSize;
    o.labelColorDefault = look.labelColor;
    o.labelColorOver = look.labelPressed;
    o.labelXOffset = look.labelX;
    o.embossed = look.embossed;
    if (onRelease) o.onRelease = [act = std::move(onRelease)](eng::Button&) { act(); };
    auto b = eng::Button::create(engine, std::move(o), parent);
    // The game's labels sit as its plain texts do: a raster wider than the measured text keeps
    // its left edge rather than being centred on it.
    if (eng::Text* label = b->labelText()) label->align = eng::TextAlign::Left;
    b->x = x;
    b->y = y;
    return b;
}

} // namespace grubbly
