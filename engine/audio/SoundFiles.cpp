#include "engine/audio/SoundFiles.hpp"

#include <filesystem>

namespace eng {

std::string resolveSoundFile(const std::string& logical) {
    namespace fs = std::filesystem;
    fs::path rel(logical);
    // Logical paths are relative and stay inside the media folders.
    if (rel.is_absolute() || logical.find("..") != std::string::npos) return {};
    std::string s = rel.generic_string();
    if (s.rfind("media/", 0) == 0) s = s.substr(6);
    const fs::path stem = fs::path(s).replace_extension();
    const fs::path roots[] = {GRUBBLY_BUILD_MEDIA, GRUBBLY_SOURCE_MEDIA};
    std::error_code ec;
    for (const auto& root : roots) {
        for (const char* ext : {".ogg", ".wav"}) {
            fs::path p = root / stem;
            p += ext;
            if (fs::is_regular_file(p, ec)) return p.string();
        }
        if (fs::is_regular_file(root / s, ec)) return (root / s).string();
    }
    return {};
}

} // namespace eng
