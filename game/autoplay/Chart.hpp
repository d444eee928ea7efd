#pragma once
// The picture of an autoplay run: earnings and cash by day on one money scale, stars on their
// own 0-3 scale, as plain display objects (lines, texts, a backdrop) over the whole screen. The
// caller puts it on the stage and takes a shot of it.
#include <memory>
#include <vector>

#include "engine/display/DisplayObject.hpp"
#include "game/autoplay/Autoplayer.hpp"

namespace eng {
class Engine;
}

namespace grubbly::autoplay {

std::shared_ptr<eng::Group> drawChart(const eng::Engine& engine, const std::vector<DayRecord>& days);

} // namespace grubbly::autoplay
