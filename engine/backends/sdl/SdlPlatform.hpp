#pragma once
#include <memory>
#include <string>

#include "engine/platform/Platform.hpp"

namespace eng {

class Backend;

// The desktop platform with the system's preferred locale from SDL, links opened by SDL_OpenURL
// and, given the window's backend, its full screen.
std::unique_ptr<Platform> makeSdlPlatform(const LaunchOptions& options, int windowPixelWidth,
                                          int windowPixelHeight, Backend* window = nullptr);

// The system's own message box, for what must be said before (or without) a game window. False
// when there is no display to show it on.
bool showSystemAlert(const std::string& title, const std::string& message);

} // namespace eng
