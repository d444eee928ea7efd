/*
 * Maps linear progress to a curve computed from the clamped input alone; with no state kept, equal
 * inputs give equal results and frames may be skipped freely.
 */
#include "engine/time/Easing.hpp"

#include <algorithm>
#include <cmath>

namespace eng {

float ease(Easing e, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    constexpr float pi = 3.14159265358979f;
    switch (e) {
    case Easing::Linear:
        return t;
    case Easing::InQuad:
        return t * t;
    case Easing::OutQuad:
        return t * (2 - t);
    case Easing::InOutQuad:
        return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
    case Easing::InCubic:
        return t * t * t;
    case Easing::OutCubic: {
        const float u = t - 1;
        return u * u * u + 1;
    }
    case Easing::InOutCubic: {
        if (t < 0.5f) return 4 * t * t * t;
        const float u = 2 * t - 2;
        return 0.5f * u * u * u + 1;
    }
    case Easing::InExpo:
        // The power at t = 0 is 2^-10, about 0.001, so the exact start needs its own case; OutExpo
        // does likewise at 1.
        return t == 0 ? 0 : std::pow(2.0f, 10 * (t - 1));
    case Easing::OutExpo:
        return t == 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
    case Easing::InOutExpo:
        if (t == 0 || t == 1) return t;
        return t < 0.5f ? 0.5f * std::pow(2.0f, 20 * t - 10) : 1 - 0.5f * std::pow(2.0f, -20 * t + 10);
    case Easing::InSine:
        return 1 - std::cos(t * pi / 2);
    case Easing::OutSine:
        return std::sin(t * pi / 2);
    case Easing::InOutSine:
        return -0.5f * (std::cos(pi * t) - 1);
    // Overshoots before settling: t = 0.5 gives u = -0.5 and about 1.088, so callers must accept
    // results above 1.
    case Easing::OutBack: {
        constexpr float s = 1.70158f;
        const float u = t - 1;
        return u * u * ((s + 1) * u + s) + 1;
    }
    }
    return t;
}

} // namespace eng
