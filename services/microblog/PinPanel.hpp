#pragma once
// The microblog's PIN panel: after the player has authorised the game on the service's page, that
// page shows a PIN; the player types it here (the engine's text box, focused at once) and presses
// OK, or Cancel (the back key too).
#include <functional>
#include <memory>
#include <string>

#include "services/ui/ServicePanel.hpp"

namespace eng {
class TextBox;
}

namespace svc {

struct PinPanelTexts {
    std::string title = "Authorise Twitter";
    std::string hint = "Allow the game in your browser, then enter the PIN it shows.";
    std::string ok = "OK";
    std::string cancel = "Cancel";
};

struct PinPanel {
    std::shared_ptr<ServicePanel> panel;
    std::shared_ptr<eng::TextBox> box;
    std::shared_ptr<eng::Group> okButton, cancelButton;
};

// onOk receives the box's text with blanks trimmed.
PinPanel openPinPanel(eng::Engine& engine, const PinPanelTexts& texts, const PanelStyle& style,
                      std::function<void(const std::string& pin)> onOk, std::function<void()> onCancel);

} // namespace svc
