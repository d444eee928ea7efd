#pragma once
// Oscillators, noise and envelopes the sounds are built from. All deterministic.
#include <cmath>
#include <cstdint>

namespace synth {

constexpr double kTwoPi = 6.283185307179586;

inline double midiToHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

// Band-limited step correction, so square waves do not alias into a fizz.
inline double polyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// Phase accumulator with a few wave shapes; phase in [0, 1).
class Osc {
  public:
    explicit Osc(double rate) : rate_(rate) {}
    double sine(double hz) { return std::sin(kTwoPi * step(hz)); }
    double triangle(double hz) {
        const double p = step(hz);
        return 4.0 * std::fabs(p - 0.5) - 1.0;
    }
    double pulse(double hz, double duty) {
        const double dt = hz / rate_;
        const double p = step(hz);
        double v = p < duty ? 1.0 : -1.0;
        v += polyBlep(p, dt);
        double q = p - duty;
        if (q < 0.0) q += 1.0;
        v -= polyBlep(q, dt);
        return v;
    }

  private:
    double step(double hz) {
        const double p = phase_;
        phase_ += hz / rate_;
        phase_ -= std::floor(phase_);
        return p;
    }
    double rate_;
    double phase_ = 0.0;
};

// xorshift noise; each hit seeds its own so a repeated pattern repeats exactly.
class Noise {
  public:
    explicit Noise(std::uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {}
    double next() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 7;
        s_ ^= s_ << 17;
        return static_cast<double>(s_ >> 11) * (2.0 / 9007199254740992.0) - 1.0;
    }

  private:
    std::uint64_t s_;
};

// One-pole low-pass; high-pass is the input minus it.
class OnePole {
  public:
    OnePole(double rate, double cutoffHz) : a_(1.0 - std::exp(-kTwoPi * cutoffHz / rate)) {}
    double low(double x) { return y_ += a_ * (x - y_); }
    double high(double x) { return x - low(x); }

  private:
    double a_;
    double y_ = 0.0;
};

inline double expDecay(double t, double tau) {
    return std::exp(-t / tau);
}

// A ramp over the first `sec` so even a hard hit starts from silence rather than with a jump.
inline double rampIn(double t, double sec) {
    return t < sec ? t / sec : 1.0;
}

// Attack, then exponential decay to a sustain level until `hold`, then a linear release.
inline double adsr(double t, double attack, double decayTau, double sustain, double hold, double release) {
    double v;
    if (t < attack) {
        v = t / attack;
    } else {
        v = sustain + (1.0 - sustain) * std::exp(-(t - attack) / decayTau);
    }
    if (t > hold) {
        const double r = 1.0 - (t - hold) / release;
        v *= r > 0.0 ? r : 0.0;
    }
    return v;
}

} // namespace synth
