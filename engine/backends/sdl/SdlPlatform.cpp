/*
 * Builds the desktop platform on SDL. The locale comes from the launch options or, when that is
 * empty, from the first entry of the system's preferred list; link opening and full-screen control
 * are handed over as callbacks. The message box needs no platform object.
 */
#include "engine/backends/sdl/SdlPlatform.hpp"

#include <SDL.h>

#include "engine/backends/Backend.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/DesktopPlatform.hpp"

namespace eng {

namespace {

std::string sdlPreferredLocale() {
    SDL_Locale* list = SDL_GetPreferredLocales();
    if (!list) return {};
    std::string out;
    if (list[0].language) {
        out = list[0].language;
        if (list[0].country) out += std::string("_") + list[0].country;
    }
    SDL_free(list);
    return out;
}

} // namespace

std::unique_ptr<Platform> makeSdlPlatform(const LaunchOptions& o, int pw, int ph, Backend* window) {
    auto p = std::make_unique<DesktopPlatform>(o, pw, ph, o.locale.empty() ? sdlPreferredLocale() : o.locale);
    p->setLinkOpener([](const std::string& url) {
        if (SDL_OpenURL(url.c_str()) == 0) return true;
        logWarn(std::string("could not open the link: ") + SDL_GetError());
        return false;
    });
    // Both callbacks hold the raw pointer, so the window must outlive their use by the platform.
    if (window)
        p->setFullScreenControl([window] { return window->fullScreen(); },
                                [window](bool on) { window->setFullScreen(on); });
    return p;
}

bool showSystemAlert(const std::string& title, const std::string& message) {
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), message.c_str(), nullptr) == 0;
}

} // namespace eng
