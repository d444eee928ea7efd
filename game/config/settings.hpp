#pragma once
// The settings record: marks about the device and the edition switch, made once at start.
#include <string_view>

namespace grubbly {

struct DeviceMarks {
    bool tall = false;    // longer side / shorter side (pixels) above 1.5
    bool ipad = false;    // model name begins "iPad"
    bool iphone = false;  // model name begins "iP" otherwise
    bool iphone5 = false; // iphone and tall
    bool iphone4 = false; // iphone and not tall
    bool android = false; // any other model
};

struct Settings {
    DeviceMarks device;
    bool japan_version = false;
};

// The caller passes what the engine reports about the device.
Settings makeSettings(std::string_view modelName, int pixelWidth, int pixelHeight);

} // namespace grubbly
