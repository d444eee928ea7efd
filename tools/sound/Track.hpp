#pragma once
// A mono sample buffer that sounds are mixed into. Every voice is a note-local function of time
// added at a sample offset; a looping track wraps whatever runs past its end back to its start,
// so a tune's last notes ring on into its first bar and the loop has no seam.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace synth {

class Track {
  public:
    Track(int rate, std::int64_t length, bool loop)
        : rate_(rate), loop_(loop), samples_(static_cast<std::size_t>(length), 0.0f) {}
    // Move only: a voice that captured a whole track by accident would not compile.
    Track(const Track&) = delete;
    Track& operator=(const Track&) = delete;
    Track(Track&&) = default;
    Track& operator=(Track&&) = default;

    int rate() const { return rate_; }
    bool loops() const { return loop_; }
    std::int64_t size() const { return static_cast<std::int64_t>(samples_.size()); }
    const std::vector<float>& samples() const { return samples_; }
    std::vector<float>& samples() { return samples_; }

    std::int64_t at(double seconds) const { return std::llround(seconds * rate_); }

    // Adds f(t) for t = 0, 1/rate, ... over lengthSec, starting at sample `first`. f is called in
    // order, so it may keep state (phase, filters).
    template <class F> void add(std::int64_t first, double lengthSec, F f) {
        const std::int64_t n = std::llround(lengthSec * rate_);
        const std::int64_t size = this->size();
        if (size == 0) return;
        for (std::int64_t i = 0; i < n; ++i) {
            const float v = static_cast<float>(f(static_cast<double>(i) / rate_));
            std::int64_t idx = first + i;
            if (loop_) {
                idx %= size;
                if (idx < 0) idx += size;
            } else if (idx < 0 || idx >= size) {
                continue;
            }
            samples_[static_cast<std::size_t>(idx)] += v;
        }
    }

    float peak() const;
    // Scales the whole track so its loudest sample sits at `target` (a silent track stays silent).
    void normalise(float target);
    // Fades the last `seconds` to zero so a one-shot ends without a click.
    void fadeOut(double seconds);

  private:
    int rate_;
    bool loop_;
    std::vector<float> samples_;
};

} // namespace synth
