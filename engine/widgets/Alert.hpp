#pragma once
// The platform alert, drawn by the engine on its alert layer: modal, a title, a message and
// buttons in the order given. The callback learns which button was chosen (index from 1), or that
// the alert went away without a choice (index 0: the back key, or dismiss()).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/DisplayObject.hpp"

namespace eng {

class Engine;

struct AlertEvent {
    int index = 0; // 1-based button; 0 = dismissed without a choice
    bool cancelled() const { return index == 0; }
};

using AlertCallback = std::function<void(const AlertEvent&)>;

class Alert : public Group {
  public:
    static std::shared_ptr<Alert> show(Engine& engine, const std::string& title, const std::string& message,
                                       std::vector<std::string> buttons, AlertCallback onDone = {});
    Alert(Engine& engine, AlertCallback onDone); // use show()

    bool isOpen() const { return open_; }
    void dismiss();         // closes with index 0
    void choose(int index); // as if button `index` (from 1) had been pressed
    int buttonCount() const { return static_cast<int>(buttons_.size()); }
    // The button's box, for tests and scripts that press it like a player.
    Rect2 buttonBounds(int index) const;
    std::string buttonLabel(int index) const;

  private:
    void build(const std::string& title, const std::string& message, const std::vector<std::string>& labels);
    void close(int index);
    Engine& engine_;
    AlertCallback onDone_;
    bool open_ = true;
    int keyListener_ = 0;
    struct ButtonParts {
        std::shared_ptr<Rect> box;
        std::shared_ptr<Text> label;
    };
    std::vector<ButtonParts> buttons_;
};

} // namespace eng
