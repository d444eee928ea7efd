#pragma once
#include <string>

namespace eng {

// "media/audio/X.mp3" -> the file to decode: X.ogg, else X.wav, else the name as given, looked
// for in the game's media folders (AssetResolver::shared()). Empty when none exists.
std::string resolveSoundFile(const std::string& logicalPath);

} // namespace eng
