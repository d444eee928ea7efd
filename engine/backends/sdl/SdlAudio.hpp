#pragma once
#include <memory>

#include "engine/audio/Audio.hpp"

namespace eng {

// SDL_mixer audio. Opens the audio device; when there is none (a server, CI), logs once and
// returns the silent backend so the game runs on regardless.
std::unique_ptr<Audio> makeSdlAudio();

} // namespace eng
