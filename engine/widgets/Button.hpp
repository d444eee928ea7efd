#pragma once
// A push button: a default and a pressed image, an optional label with its own pressed colour,
// press and release actions, and a disabled look. It plays no sound: callers do, before acting.
#include <functional>
#include <memory>
#include <string>

#include "engine/display/DisplayObject.hpp"

namespace eng {

class Engine;
class Button;

struct ButtonOptions {
    std::string id;
    std::string defaultFile, overFile; // logical image paths; overFile empty = defaultFile
    std::string disabledFile;          // empty: the default image, half transparent
    float width = 0, height = 0;
    std::string label;
    std::string font = "system";
    float fontSize = 14;
    Color labelColorDefault = Color::rgb(255, 255, 255);
    Color labelColorOver = Color::rgb(0, 0, 0);
    float labelXOffset = 0, labelYOffset = 0;
    bool embossed = false;
    std::function<void(Button&)> onPress;   // finger down on the button
    std::function<void(Button&)> onRelease; // finger lifted while still on it
};

// Centred on its x/y like an image. The label is the child named "label". Whether the finger is
// on the button is asked of its own box, so a picture a caller adds beside it (an icon) does not
// widen what fires it. Its alpha is its own to set, except that disabling without a disabled
// picture shows it half transparent.
class Button : public Group {
  public:
    static std::shared_ptr<Button> create(Engine& engine, ButtonOptions options, Group* parent = nullptr);
    Button(Engine& engine, ButtonOptions options); // use create()

    const std::string& id() const { return options_.id; }
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    bool isPressed() const { return pressed_; }
    void setLabel(const std::string& text);
    std::string label() const { return label_ ? label_->text() : std::string(); }
    void setLabelColor(Color normal, Color over);
    Text* labelText() const { return label_.get(); }
    Image* defaultImage() const { return default_.get(); }
    Image* overImage() const { return over_.get(); }
    float width() const override { return options_.width; }
    float height() const override { return options_.height; }

  private:
    bool onTouch(TouchEvent& e);
    bool onBox(Vec2 p) const;
    void showPressed(bool pressed);
    void refreshLook();
    Engine& engine_;
    ButtonOptions options_;
    std::shared_ptr<Image> default_, over_, disabled_;
    std::shared_ptr<Text> label_;
    std::shared_ptr<Rect> hit_;
    bool enabled_ = true, pressed_ = false, tracking_ = false;
    int touchId_ = 0;
};

} // namespace eng
