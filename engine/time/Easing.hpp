#pragma once

namespace eng {

enum class Easing {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InExpo,
    OutExpo,
    InOutExpo,
    InSine,
    OutSine,
    InOutSine,
    OutBack,
};

// Maps progress t in [0,1] to eased progress (0 -> 0, 1 -> 1).
float ease(Easing e, float t);

} // namespace eng
