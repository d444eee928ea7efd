/*
 * Finishing passes over a mixed track: the largest absolute sample sets one gain for the whole
 * buffer, and the tail is shaped by a squared ramp.
 */
#include "tools/sound/Track.hpp"

#include <algorithm>

namespace synth {

float Track::peak() const {
    float p = 0.0f;
    for (float v : samples_)
        p = std::max(p, std::fabs(v));
    return p;
}

void Track::normalise(float target) {
    const float p = peak();
    if (p <= 0.0f) return;
    const float k = target / p;
    for (float& v : samples_)
        v *= k;
}

void Track::fadeOut(double seconds) {
    const std::int64_t n = std::min<std::int64_t>(at(seconds), size());
    for (std::int64_t i = 0; i < n; ++i) {
        const double g = static_cast<double>(i) / static_cast<double>(n); // 0 at the very end
        // With n = 4 the gains, counted back from the last sample, are 0, 1/16, 1/4 and 9/16.
        samples_[static_cast<std::size_t>(size() - 1 - i)] *= static_cast<float>(g * g);
    }
}

} // namespace synth
