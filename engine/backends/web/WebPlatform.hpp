#pragma once
// The browser's Platform: the desktop's, with its folders under the page's kept folder
// (WebStorage), the browser's languages, links in a new tab, and each committed change written
// through to the browser's storage.
#include <memory>

#include "engine/platform/Platform.hpp"

namespace eng::web {

// Call once the save's folder has been loaded (WebStorage's load()).
std::unique_ptr<Platform> makeWebPlatform(LaunchOptions options, int pixelWidth, int pixelHeight);

} // namespace eng::web
