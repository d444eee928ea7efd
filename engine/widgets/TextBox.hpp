#pragma once
// An editable multi-line text box. A touch on it takes the keyboard focus (one box per engine at a
// time); typed text (UTF-8) goes in at the caret, editing keys move and delete, a touch anywhere
// else, or the back key, lets the keyboard go. Placed by its top-left corner.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/DisplayObject.hpp"

namespace eng {

class Engine;
class TextBox;

struct TextBoxOptions {
    float width = 200, height = 90;
    std::string font = "system";
    float fontSize = 14;
    std::string text;
    Color textColor = Color::rgb(0, 0, 0);
    Color backgroundColor = Color::rgb(255, 255, 255);
    bool editable = true;
    std::size_t maxBytes = 5000; // a post, not a novel
    // "began" on gaining focus, "editing" on every change, "ended" on losing focus.
    std::function<void(TextBox&, const std::string& phase)> listener;
};

class TextBox : public Group {
  public:
    static std::shared_ptr<TextBox> create(Engine& engine, TextBoxOptions options, Group* parent = nullptr);
    TextBox(Engine& engine, TextBoxOptions options); // use create()

    const std::string& text() const { return text_; }
    void setText(const std::string& utf8);
    std::size_t caret() const { return caret_; } // byte offset, always on a character boundary
    bool hasFocus() const { return focused_; }
    void focus();
    void blur();
    // Takes the keyboard away from whichever box holds it.
    static void clearKeyboardFocus(Engine& engine);
    // The laid-out lines, as shown.
    std::vector<std::string> lines() const;

    float width() const override { return options_.width; }
    float height() const override { return options_.height; }

  private:
    bool onTouch(TouchEvent& e);
    bool onText(const std::string& utf8);
    bool onKey(KeyEvent& k);
    void insert(const std::string& utf8);
    void layout();
    void notify(const char* phase);
    Engine& engine_;
    TextBoxOptions options_;
    std::string text_;
    std::size_t caret_ = 0;
    bool focused_ = false;
    std::shared_ptr<Container> clip_;
    std::shared_ptr<Group> linesGroup_;
    std::shared_ptr<Rect> caretMark_, outsideCatcher_;
    struct Line {
        std::size_t begin, end; // byte range in text_ (end excludes a breaking space or newline)
    };
    std::vector<Line> layout_;
    std::vector<int> listeners_;
};

} // namespace eng
