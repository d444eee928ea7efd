#pragma once
// The panel of the social network's device login: the code to enter in large type, the address
// to enter it at, "Open page" (the platform's link opener) and Cancel. The texts come from the
// game (translated); the defaults are plain English.
#include <functional>
#include <memory>
#include <string>

#include "services/ui/ServicePanel.hpp"

namespace svc {

struct DeviceLoginTexts {
    std::string title = "Connect to Facebook";
    std::string visit = "On your phone or computer, go to";
    std::string enterCode = "and enter this code:";
    std::string waiting = "Waiting for you to confirm...";
    std::string openPage = "Open page";
    std::string cancel = "Cancel";
};

std::shared_ptr<ServicePanel> openDeviceLoginPanel(eng::Engine& engine, const DeviceLoginTexts& texts,
                                                   const PanelStyle& style, const std::string& userCode,
                                                   const std::string& address,
                                                   std::function<void()> onOpenPage,
                                                   std::function<void()> onCancel);

} // namespace svc
