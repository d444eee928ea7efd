// Writes every game sound as a WAV into the folder given on the command line.
#include "tools/sound/Sounds.hpp"
#include "tools/sound/Wav.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>

// Returns 2 for wrong usage, 1 for the first failure and 0 once every sound is written. A failure
// stops the run, but files written before it stay in the folder.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    // An existing folder is no error here, so the tool can be run again over its own output.
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
        return 1;
    }
    // Making a track can throw, for instance when a melody bar does not add up to 16 steps.
    try {
        for (const auto& def : synth::allSounds()) {
            const auto track = def.make();
            const auto path = (dir / (def.name + ".wav")).string();
            if (!synth::writeWav(path, track)) {
                std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), std::strerror(errno));
                return 1;
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sound synthesis failed: %s\n", e.what());
        return 1;
    }
    return 0;
}
