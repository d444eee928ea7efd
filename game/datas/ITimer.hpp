#pragma once
// The clock in the heads-up display: counts the open seconds and darkens its face clockwise.
#include <array>
#include <memory>
#include <string>

#include "engine/display/DisplayObject.hpp"

namespace grubbly {
class ILevels;

class ITimer {
  public:
    // parent: the day scene's view; right: the visible screen's right edge in content points;
    // timeLabel: the translated "time" under the face.
    ITimer(eng::Group& parent, ILevels& levels, float right, const std::string& timeLabel);
    // One second: true while open time remains, false on the tick that uses up the day.
    bool tick();

    std::shared_ptr<eng::Group> view;
    int totalTime = 0;
    int currentTime = 0;
    ILevels& iLevels;
    bool changedMask = false;

  private:
    std::shared_ptr<eng::Group> face_;
    std::array<std::shared_ptr<eng::Rect>, 4> squares_;
    float step_ = 0;
};

} // namespace grubbly
