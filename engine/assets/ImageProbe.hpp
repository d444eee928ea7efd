#pragma once
// What a picture file is, read from its header alone: format and pixel size. Used before a file
// that came from outside (a download) is handed to a decoder, so a file that is no picture, or one
// whose decoded pixels would not fit in memory, is refused without decoding a byte of it.
#include <optional>
#include <string>
#include <string_view>

namespace eng {

enum class ImageFormat { Png, Jpeg };

struct ImageInfo {
    ImageFormat format = ImageFormat::Png;
    int width = 0, height = 0; // pixels
};

// The largest side a picture from outside media/ may have; bigger ones are refused.
constexpr int kMaxOutsideImageSide = 4096;

// A PNG or JPEG with a readable, non-empty size; nullopt for anything else (or a cut-off header).
std::optional<ImageInfo> probeImage(std::string_view bytes);
std::optional<ImageInfo> probeImageFile(const std::string& path);

// probeImageFile, and no side above kMaxOutsideImageSide.
bool isAcceptableOutsideImage(const std::string& path);

} // namespace eng
