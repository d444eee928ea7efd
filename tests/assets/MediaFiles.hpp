#pragma once
// The asset contract as the tests see it: where a logical path's file is looked for, whether
// that file loads, and which logical paths the source code names.
#include <filesystem>
#include <string>
#include <vector>

namespace assets_test {

// Media roots in search order: the build tree's media/, the source tree's media/, then any
// folders listed in GRUBBLY_EXTRA_MEDIA (colon-separated; handy for checking an artist's
// worktree before it is merged).
std::vector<std::filesystem::path> mediaRoots();

// Files that may serve a logical path, in order: "media/X.png|jpg" -> X.svg;
// "media/audio/X.mp3" -> audio/X.ogg, then audio/X.wav; each under every root in turn.
std::vector<std::filesystem::path> candidates(const std::string& logicalPath,
                                              const std::vector<std::filesystem::path>& roots);

// Empty when the file loads the way the game loads it: an SVG rasterises to a non-empty
// surface with something visible on it; a sound decodes to a non-zero length. Otherwise why not.
std::string loadProblem(const std::filesystem::path& file);

struct NamedPath {
    std::string path;   // logical path, "media/..."
    std::string origin; // where it was found, "game/scenes/Game.cpp:42"
};
// Every string literal that is a full media path in the .cpp/.hpp/.h files below `dirs` of
// `sourceRoot`. Comment lines are skipped, so examples in comments are not demands.
std::vector<NamedPath> scanSources(const std::filesystem::path& sourceRoot,
                                   const std::vector<std::string>& dirs);

// Opens SDL's audio (dummy driver) and image loaders for the life of the process.
void ensureSdl();

} // namespace assets_test
