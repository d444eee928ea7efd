#pragma once
// Game callbacks run inside the frame; one that throws is logged and the frame goes on, so a fault
// in one handler never takes the game down with it.
#include <exception>
#include <string>

#include "engine/core/Log.hpp"

namespace eng {

template <class F> bool guarded(const char* what, F&& f) {
    try {
        f();
        return true;
    } catch (const std::exception& e) {
        logError(std::string(what) + " failed: " + e.what());
    } catch (...) {
        logError(std::string(what) + " failed");
    }
    return false;
}

} // namespace eng
