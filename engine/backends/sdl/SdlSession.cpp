/*
 * Brings up SDL's video and event subsystems, then SDL_image and SDL_ttf, and the destructor takes
 * them down in reverse order.
 */
#include "engine/backends/sdl/SdlSession.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include "engine/core/Log.hpp"

namespace eng {

SdlSession::SdlSession(bool headless) {
    // Hints come before SDL_InitSubSystem because the video driver is picked during that call.
    if (headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        logError(std::string("SDL video could not start: ") + SDL_GetError());
        return;
    }
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    if (!TTF_WasInit()) {
        if (TTF_Init() != 0)
            logError(std::string("SDL_ttf could not start: ") + TTF_GetError());
        else
            ttf_ = true;
    }
    ok_ = true;
}

SdlSession::~SdlSession() {
    // ttf_ is set only when this session started SDL_ttf itself, so one that was already running
    // is left alone.
    if (!ok_) return;
    if (ttf_) TTF_Quit();
    IMG_Quit();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

} // namespace eng
