#include "tools/sound/Sounds.hpp"

#include "tools/sound/Voices.hpp"

#include <array>
#include <sstream>
#include <stdexcept>

namespace synth {
namespace {

constexpr int kFxRate = 44100;
constexpr int kMusicRate = 22050;
constexpr float kPeak = 0.89f; // about -1 dBFS

// --- Drum voices (shared by the roll and the tune) ----------------------------------------------

void kick(Track& tr, std::int64_t at, double gain) {
    Osc osc(tr.rate());
    tr.add(at, 0.25, [=](double t) mutable {
        const double hz = 48.0 + 95.0 * expDecay(t, 0.025);
        return gain * osc.sine(hz) * expDecay(t, 0.09);
    });
}

void snare(Track& tr, std::int64_t at, double gain, std::uint64_t seed, double tau = 0.07) {
    Noise noise(seed);
    OnePole hp(tr.rate(), 900.0), lp(tr.rate(), 7000.0);
    Osc body(tr.rate());
    tr.add(at, tau * 5.0, [=](double t) mutable {
        const double n = lp.low(hp.high(noise.next()));
        return gain * rampIn(t, 0.0005) *
               (0.9 * n * expDecay(t, tau) + 0.45 * body.sine(185.0) * expDecay(t, 0.03));
    });
}

void hat(Track& tr, std::int64_t at, double gain, std::uint64_t seed, double tau) {
    Noise noise(seed);
    OnePole hp1(tr.rate(), 5000.0), hp2(tr.rate(), 5000.0);
    tr.add(at, tau * 6.0, [=](double t) mutable {
        return gain * rampIn(t, 0.0005) * hp2.high(hp1.high(noise.next())) * expDecay(t, tau);
    });
}

// Metallic cymbal: six detuned squares (the classic drum-machine trick) plus bright noise.
void cymbal(Track& tr, std::int64_t at, double gain, double tau, std::uint64_t seed) {
    static constexpr std::array<double, 6> kHz = {205.3, 304.4, 369.6, 522.7, 540.0, 800.0};
    std::array<Osc, 6> oscs = {Osc(tr.rate()), Osc(tr.rate()), Osc(tr.rate()),
                               Osc(tr.rate()), Osc(tr.rate()), Osc(tr.rate())};
    Noise noise(seed);
    OnePole hp1(tr.rate(), 3500.0), hp2(tr.rate(), 3500.0), lp(tr.rate(), 12000.0);
    tr.add(at, tau * 5.0, [=](double t) mutable {
        double metal = 0.0;
        for (std::size_t i = 0; i < oscs.size(); ++i)
            metal += oscs[i].pulse(kHz[i] * 2.0, 0.5);
        const double x = 0.12 * metal + 0.8 * noise.next();
        return gain * rampIn(t, 0.002) * lp.low(hp2.high(hp1.high(x))) * expDecay(t, tau);
    });
}

// A struck metal bar: a few inharmonic partials, the high ones dying first.
void bell(Track& tr, std::int64_t at, double hz, double gain, double tau, const std::vector<double>& ratios,
          const std::vector<double>& amps) {
    std::vector<Osc> oscs(ratios.size(), Osc(tr.rate()));
    const double nyquistGuard = tr.rate() * 0.45;
    tr.add(at, tau * 6.0, [=](double t) mutable {
        double v = 0.0;
        for (std::size_t i = 0; i < oscs.size(); ++i) {
            const double f = hz * ratios[i];
            if (f >= nyquistGuard) continue;
            v += amps[i] * oscs[i].sine(f) * expDecay(t, tau / (1.0 + 1.5 * i));
        }
        return gain * rampIn(t, 0.0015) * v;
    });
}

void glock(Track& tr, std::int64_t at, double hz, double gain, double tau) {
    bell(tr, at, hz, gain, tau, {1.0, 2.76, 5.40}, {1.0, 0.35, 0.12});
}

// --- The tune ------------------------------------------------------------------------------------

// Bars of sixteenth steps; each token is a note name with its length in sixteenths ("E5/2"),
// or a rest ("r/4"). Every bar must add up to 16.
const std::array<const char*, 16> kMelody = {
    "C5/2 E5/2 G5/2 C6/2 B5/2 G5/2 E5/4",      // C
    "A5/4 E5/2 A5/2 C6/4 B5/2 A5/2",           // Am
    "F5/2 A5/2 C6/2 A5/2 G5/2 F5/2 E5/2 F5/2", // F
    "G5/6 D5/2 G5/2 A5/2 B5/4",                // G
    "C5/2 E5/2 G5/2 C6/2 B5/2 G5/2 E5/4",      // C
    "A5/4 E5/2 A5/2 C6/4 B5/2 A5/2",           // Am
    "F5/2 A5/2 C6/2 D6/2 C6/2 A5/2 G5/2 F5/2", // F
    "E5/4 D5/4 G5/4 r/4",                      // G
    "A5/2 C6/2 A5/2 F5/2 A5/4 C6/4",           // F
    "B5/2 D6/2 B5/2 G5/2 B5/4 D6/4",           // G
    "C6/4 G5/2 E5/2 G5/4 C6/4",                // C
    "A5/2 B5/2 C6/2 A5/2 E5/8",                // Am
    "F5/2 G5/2 A5/2 C6/2 A5/2 G5/2 F5/4",      // F
    "G5/2 A5/2 B5/2 D6/2 B5/2 A5/2 G5/4",      // G
    "E6/4 D6/2 C6/2 G5/4 E5/4",                // C
    "D5/2 E5/2 F5/2 G5/2 A5/2 B5/2 D6/4",      // G, rising back into the first bar
};

// Chord of each bar as MIDI notes: root (bass octave), third, fifth.
struct Chord {
    int root, third, fifth;
};
constexpr Chord kC{48, 64, 67}, kAm{45, 60, 64}, kF{41, 57, 60}, kG{43, 59, 62};
const std::array<Chord, 16> kChords = {kC, kAm, kF, kG, kC, kAm, kF, kG, kF, kG, kC, kAm, kF, kG, kC, kG};

int parseNote(const std::string& name) {
    static const int kSemis[7] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') throw std::runtime_error("bad note " + name);
    int semi = kSemis[name[0] - 'A'];
    std::size_t pos = 1;
    if (name[pos] == '#')
        ++semi, ++pos;
    else if (name[pos] == 'b')
        --semi, ++pos;
    return 12 * (std::stoi(name.substr(pos)) + 1) + semi;
}

struct Note {
    int step; // in sixteenths from the start of the tune
    int len;  // in sixteenths
    int midi;
};

std::vector<Note> melodyNotes() {
    std::vector<Note> notes;
    for (std::size_t bar = 0; bar < kMelody.size(); ++bar) {
        std::istringstream in(kMelody[bar]);
        std::string tok;
        int step = 0;
        while (in >> tok) {
            const auto slash = tok.find('/');
            if (slash == std::string::npos) throw std::runtime_error("no length in " + tok);
            const int len = std::stoi(tok.substr(slash + 1));
            const std::string name = tok.substr(0, slash);
            if (name != "r") notes.push_back({static_cast<int>(bar) * 16 + step, len, parseNote(name)});
            step += len;
        }
        if (step != 16) throw std::runtime_error("bar " + std::to_string(bar + 1) + " is not 16 steps");
    }
    return notes;
}

void lead(Track& tr, std::int64_t at, double hz, double lenSec, double gain, double duty) {
    Osc osc(tr.rate()), lfo(tr.rate());
    const double hold = lenSec * 0.85;
    tr.add(at, hold + 0.05, [=](double t) mutable {
        const double vib = t > 0.12 ? 0.004 * lfo.sine(5.5) : 0.0; // a touch of vibrato on long notes
        return gain * osc.pulse(hz * (1.0 + vib), duty) * adsr(t, 0.004, 0.08, 0.6, hold, 0.05);
    });
}

void bass(Track& tr, std::int64_t at, double hz, double lenSec, double gain) {
    Osc osc(tr.rate());
    const double hold = lenSec * 0.8;
    tr.add(at, hold + 0.03, [=](double t) mutable {
        return gain * osc.triangle(hz) * adsr(t, 0.003, 0.15, 0.75, hold, 0.03);
    });
}

} // namespace

Track dayTune(bool loop, int repeats, bool normalise) {
    constexpr int kSteps = 16 * 16;
    constexpr double kStepSec = 60.0 / 120.0 / 4.0;
    const std::int64_t cycle = std::llround(kSteps * kStepSec * kMusicRate);
    Track tr(kMusicRate, cycle * repeats, loop);
    const auto notes = melodyNotes();
    auto stepAt = [&](int rep, double step) {
        return rep * cycle + std::llround(step * kStepSec * kMusicRate);
    };
    for (int rep = 0; rep < repeats; ++rep) {
        for (const Note& n : notes) {
            const double hz = midiToHz(n.midi);
            lead(tr, stepAt(rep, n.step), hz, n.len * kStepSec, 0.20, 0.25);
            // The echo three sixteenths later, softer and rounder, gives the chip sound some room.
            lead(tr, stepAt(rep, n.step + 3), hz, n.len * kStepSec, 0.06, 0.5);
        }
        for (int bar = 0; bar < 16; ++bar) {
            const Chord& c = kChords[static_cast<std::size_t>(bar)];
            // Bass in eighths: root, root, octave, root, fifth, root, octave, fifth.
            static constexpr std::array<int, 8> kBassLine = {0, 0, 12, 0, 7, 0, 12, 7};
            for (int e = 0; e < 8; ++e) {
                bass(tr, stepAt(rep, bar * 16 + e * 2), midiToHz(c.root + kBassLine[e]), 2 * kStepSec, 0.30);
            }
            // Second half: a quiet sixteenth arpeggio of the chord lifts the chorus.
            if (bar >= 8) {
                const std::array<int, 4> arp = {c.third, c.fifth, c.third + 12, c.fifth};
                for (int s = 0; s < 16; ++s) {
                    lead(tr, stepAt(rep, bar * 16 + s), midiToHz(arp[s % 4] + 12), kStepSec, 0.035, 0.125);
                }
            }
            for (int s = 0; s < 16; ++s) {
                const int step = bar * 16 + s;
                const auto seed = static_cast<std::uint64_t>(step); // same hit, same noise, every cycle
                if (s == 0 || s == 8 || (s == 10 && bar % 2 == 1)) kick(tr, stepAt(rep, step), 0.55);
                if (s == 4 || s == 12) snare(tr, stepAt(rep, step), 0.28, seed, 0.06);
                if (s % 2 == 0) hat(tr, stepAt(rep, step), s % 4 == 2 ? 0.16 : 0.09, seed + 7777, 0.018);
            }
        }
    }
    if (normalise) tr.normalise(kPeak);
    return tr;
}

Track buttonClick() {
    Track tr(kFxRate, std::llround(0.08 * kFxRate), false);
    // Press: a sharp tick of noise over a falling blip.
    Noise noise(11);
    OnePole hp(kFxRate, 2500.0);
    tr.add(0, 0.01, [=](double t) mutable {
        return 0.5 * rampIn(t, 0.0003) * hp.high(noise.next()) * expDecay(t, 0.0015);
    });
    Osc blip(kFxRate);
    tr.add(0, 0.05, [=](double t) mutable {
        const double hz = 1300.0 + 900.0 * expDecay(t, 0.004);
        return 0.8 * rampIn(t, 0.0005) * blip.sine(hz) * expDecay(t, 0.009);
    });
    // Release: a softer, lower tick.
    Osc tock(kFxRate);
    tr.add(tr.at(0.02), 0.04, [=](double t) mutable {
        return 0.35 * rampIn(t, 0.0005) * tock.sine(950.0) * expDecay(t, 0.007);
    });
    tr.normalise(kPeak);
    tr.fadeOut(0.01);
    return tr;
}

Track dayEndDrumRoll() {
    Track tr(kFxRate, std::llround(3.4 * kFxRate), false);
    Noise jitter(23);
    // The roll: strokes closing in from 60 ms to 38 ms apart, swelling from soft to loud.
    const double rollEnd = 2.0;
    std::uint64_t stroke = 0;
    for (double t = 0.0; t < rollEnd; ++stroke) {
        const double u = t / rollEnd;
        const double gain = (0.22 + 0.7 * u * u) * (1.0 + 0.12 * jitter.next());
        snare(tr, tr.at(t), gain, 100 + stroke, 0.05);
        t += 0.060 - 0.022 * u;
    }
    // The hit: kick, a full snare and a long cymbal.
    const auto hit = tr.at(rollEnd + 0.04);
    kick(tr, hit, 1.0);
    snare(tr, hit, 0.9, 7, 0.09);
    cymbal(tr, hit, 0.75, 0.55, 9);
    tr.normalise(kPeak);
    tr.fadeOut(0.3);
    return tr;
}

Track cashRegister() {
    Track tr(kFxRate, std::llround(1.6 * kFxRate), false);
    // "Ka": the key and drawer mechanism, a dull knock and a latch click.
    Noise n1(31), n2(32);
    OnePole lp(kFxRate, 1200.0), hp(kFxRate, 3000.0);
    Osc thump(kFxRate);
    tr.add(0, 0.12, [=](double t) mutable {
        return rampIn(t, 0.001) *
               (0.6 * lp.low(n1.next()) * expDecay(t, 0.02) + 0.5 * thump.sine(140.0) * expDecay(t, 0.04));
    });
    tr.add(tr.at(0.055), 0.03, [=](double t) mutable {
        return 0.5 * rampIn(t, 0.0003) * hp.high(n2.next()) * expDecay(t, 0.004);
    });
    // Coins jingling in the drawer.
    Noise pick(33);
    for (int i = 0; i < 7; ++i) {
        const double when = 0.12 + 0.05 * i + 0.02 * pick.next();
        const double hz = 3200.0 + 1400.0 * (pick.next() + 1.0);
        bell(tr, tr.at(when), hz, 0.06, 0.05, {1.0, 1.52}, {1.0, 0.5});
    }
    // "Ching": two bell strikes a fourth apart.
    const std::vector<double> ratios = {1.0, 2.0, 2.76, 5.40, 8.93};
    const std::vector<double> amps = {1.0, 0.5, 0.4, 0.25, 0.1};
    bell(tr, tr.at(0.10), midiToHz(91), 0.55, 0.55, ratios, amps); // G6
    bell(tr, tr.at(0.15), midiToHz(96), 0.45, 0.65, ratios, amps); // C7
    tr.normalise(kPeak);
    tr.fadeOut(0.2);
    return tr;
}

Track rewardChime() {
    Track tr(kFxRate, std::llround(1.9 * kFxRate), false);
    // C major arpeggio climbing an octave, the top note held longest.
    const std::array<int, 4> notes = {84, 88, 91, 96}; // C6 E6 G6 C7
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const bool top = i + 1 == notes.size();
        glock(tr, tr.at(0.09 * static_cast<double>(i)), midiToHz(notes[i]), top ? 0.6 : 0.45,
              top ? 0.5 : 0.25);
    }
    // A soft chord under the top note and a few sparkles above it.
    glock(tr, tr.at(0.27), midiToHz(76), 0.18, 0.45); // E5
    glock(tr, tr.at(0.27), midiToHz(79), 0.18, 0.45); // G5
    const std::array<int, 5> sparkles = {103, 100, 108, 103, 105};
    for (std::size_t i = 0; i < sparkles.size(); ++i) {
        glock(tr, tr.at(0.42 + 0.085 * static_cast<double>(i)), midiToHz(sparkles[i]), 0.10, 0.12);
    }
    tr.normalise(kPeak);
    tr.fadeOut(0.25);
    return tr;
}

const std::vector<SoundDef>& allSounds() {
    static const std::vector<SoundDef> defs = {
        {"button-pause", buttonClick},  {"bgm_1", [] { return dayTune(); }}, {"day-end", dayEndDrumRoll},
        {"cashRegister", cashRegister}, {"dailyrewards", rewardChime},
    };
    return defs;
}

} // namespace synth
