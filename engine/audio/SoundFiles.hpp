#pragma once
#include <string>

namespace eng {

// "media/audio/X.mp3" -> the file to decode: X.ogg, else X.wav, else the name as given, looked
// for in the build tree's media folder first, then the source tree's. Empty when none exists.
std::string resolveSoundFile(const std::string& logicalPath);

} // namespace eng
