/*
 * Builds the sign-in panel from top to bottom and returns it open, with its two buttons and the
 * back action wired to the caller's callbacks. It only shows what it is given. Opening the page,
 * polling and ending the sign-in are left to the caller.
 */
#include "services/social/DeviceLoginPanel.hpp"

namespace svc {

std::shared_ptr<ServicePanel> openDeviceLoginPanel(eng::Engine& engine, const DeviceLoginTexts& texts,
                                                   const PanelStyle& style, const std::string& userCode,
                                                   const std::string& address,
                                                   std::function<void()> onOpenPage,
                                                   std::function<void()> onCancel) {
    auto p = ServicePanel::open(engine, 300, 232, style);
    p->name = "deviceLoginPanel";
    const PanelStyle& s = p->style();
    p->addText(texts.title, -92, 18, s.ink, s.font, 270);
    p->addText(texts.visit, -66, 12, s.ink, s.font, 270);
    p->addText(address, -48, 14, s.link, s.font, 270)->name = "address";
    p->addText(texts.enterCode, -29, 12, s.ink, s.font, 270);
    // The code is what the player copies letter by letter: large, dark on white.
    auto box = eng::newRect(p.get(), p->centerX(), p->centerY() + 8, 210, 50);
    box->fill = eng::Color::rgb(255, 255, 255);
    box->stroke = s.outline;
    box->strokeWidth = 2;
    box->cornerRadius = 8;
    auto code = p->addText(userCode, 8, 34, s.ink, s.codeFont);
    code->name = "userCode";
    // Shrinks a wide code to fit the 210 wide box with 7 to spare on each side: a width of 245
    // gives 34 * 196 / 245, about 27.
    if (code->width() > 196) code->setFontSize(34 * 196 / code->width());
    p->addText(texts.waiting, 46, 10, s.ink, s.font, 270);
    p->addButton(texts.openPage, -70, 82, 124, 34, true, std::move(onOpenPage))->name = "openPage";
    // Copied here because the same callback is moved into the back handler below.
    p->addButton(texts.cancel, 70, 82, 124, 34, false, onCancel)->name = "cancel";
    p->setOnBack(std::move(onCancel));
    return p;
}

} // namespace svc
