/*
 * Builds the panel in which the player types the PIN and returns it with its box and buttons. OK
 * passes the trimmed text to onOk, while Cancel and the back key share onCancel. No code here
 * closes the panel; that is left to the caller, who holds it through the returned struct.
 */
#include "services/microblog/PinPanel.hpp"

#include "engine/widgets/TextBox.hpp"

namespace svc {

namespace {
// Only the ends are trimmed: " 12 34\n" gives "12 34", and a text of blanks alone gives an empty
// string.
std::string trimmed(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}
} // namespace

PinPanel openPinPanel(eng::Engine& engine, const PinPanelTexts& texts, const PanelStyle& style,
                      std::function<void(const std::string& pin)> onOk, std::function<void()> onCancel) {
    PinPanel out;
    out.panel = ServicePanel::open(engine, 280, 180, style);
    auto& p = *out.panel;
    p.name = "pinPanel";
    const PanelStyle& s = p.style();
    p.addText(texts.title, -66, 17, s.ink, s.font, 250);
    p.addText(texts.hint, -38, 11, s.ink, s.font, 240);
    eng::TextBoxOptions o;
    o.width = 160;
    o.height = 32;
    o.fontSize = 20;
    o.font = s.codeFont;
    o.textColor = s.ink;
    o.maxBytes = 64;
    // The game's thick outline around the box's own thin one.
    auto frame = eng::newRect(&p, p.centerX(), p.centerY(), o.width + 6, o.height + 6);
    frame->fill = s.outline;
    frame->cornerRadius = 5;
    out.box = eng::TextBox::create(engine, o, &p);
    out.box->x = p.centerX() - o.width / 2;
    out.box->y = p.centerY() - o.height / 2;
    out.box->name = "pin";
    // Held weakly so the button's callback does not keep the box alive; once the box is gone, OK
    // does nothing.
    std::weak_ptr<eng::TextBox> weakBox = out.box;
    out.okButton = p.addButton(texts.ok, -64, 52, 110, 32, true, [weakBox, onOk] {
        auto b = weakBox.lock();
        if (b && onOk) onOk(trimmed(b->text()));
    });
    out.okButton->name = "ok";
    // onCancel is copied here and moved only into setOnBack() below; the other order would leave
    // this button with an emptied function.
    out.cancelButton = p.addButton(texts.cancel, 64, 52, 110, 32, false, onCancel);
    out.cancelButton->name = "cancel";
    p.setOnBack(std::move(onCancel));
    out.box->focus(); // ready for the PIN: typing goes straight in
    return out;
}

} // namespace svc
