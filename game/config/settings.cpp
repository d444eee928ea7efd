/*
 * Derives the device marks from the model name and the pixel size; swapping width and height
 * changes nothing, since only the longer and shorter side count.
 */
#include "game/config/settings.hpp"

#include <algorithm>

namespace grubbly {

Settings makeSettings(std::string_view modelName, int pixelWidth, int pixelHeight) {
    Settings s;
    const long long longer = std::max(pixelWidth, pixelHeight);
    const long long shorter = std::min(pixelWidth, pixelHeight);
    // Integer comparison: 960x640 is exactly 1.5 and must not count as tall.
    s.device.tall = shorter > 0 && longer * 2 > shorter * 3;
    // "iPad" also begins with "iP", so it has to be tested first.
    if (modelName.starts_with("iPad")) {
        s.device.ipad = true;
    } else if (modelName.starts_with("iP")) {
        s.device.iphone = true;
        s.device.iphone5 = s.device.tall;
        s.device.iphone4 = !s.device.tall;
    } else {
        s.device.android = true;
    }
    s.japan_version = false;
    return s;
}

} // namespace grubbly
