/*
 * Each function fills one engine option record in a single call, so a caller names just what
 * differs; fields not set here keep the engine's own defaults.
 */
#pragma once
// Short spellings of the engine's option records for the game's many movements and scene changes.
#include <functional>
#include <string>
#include <utility>

#include "engine/audio/Audio.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/time/Transitions.hpp"

namespace grubbly {

// The completion callback is taken by value and moved into the record, so a temporary lambda may
// be passed; left out, it is an empty function.
inline eng::TransitionSpec motion(double timeMs, double delayMs = 0, std::function<void()> done = {},
                                  eng::Easing easing = eng::Easing::Linear) {
    eng::TransitionSpec s;
    s.time = timeMs;
    s.delay = delayMs;
    s.easing = easing;
    s.onComplete = std::move(done);
    return s;
}

inline eng::SceneOptions effect(std::string name, double timeMs, eng::SceneParams params = nullptr,
                                bool modal = false) {
    eng::SceneOptions o;
    o.effect = std::move(name);
    o.time = timeMs;
    o.params = std::move(params);
    o.isModal = modal;
    return o;
}

inline eng::PlayOptions onChannel(int channel, int loops = 0) {
    eng::PlayOptions o;
    o.channel = channel;
    o.loops = loops;
    return o;
}

} // namespace grubbly
