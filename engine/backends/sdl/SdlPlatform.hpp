#pragma once
#include <memory>

#include "engine/platform/Platform.hpp"

namespace eng {

// The desktop platform with the system's preferred locale from SDL and links opened by SDL_OpenURL.
std::unique_ptr<Platform> makeSdlPlatform(const LaunchOptions& options, int windowPixelWidth,
                                          int windowPixelHeight);

} // namespace eng
