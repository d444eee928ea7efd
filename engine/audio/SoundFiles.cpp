#include "engine/audio/SoundFiles.hpp"

#include <filesystem>

#include "engine/assets/AssetResolver.hpp"

namespace eng {

std::string resolveSoundFile(const std::string& logical) {
    // Logical paths are relative and stay inside the media folders.
    if (std::filesystem::path(logical).is_absolute() || logical.find("..") != std::string::npos) return {};
    std::string s = logical;
    if (s.rfind("media/", 0) != 0) s = "media/" + s;
    return AssetResolver::shared().resolveSound(s).value_or(std::string());
}

} // namespace eng
