#pragma once
// Texts kept inside what they are drawn on, in any language and font.
#include "engine/display/DisplayObject.hpp"

namespace grubbly {

// Shrinks the text as a whole when it would be wider than maxWidth; otherwise its own size.
inline void fitWidth(eng::Text& t, float maxWidth) {
    t.xScale = t.yScale = 1;
    if (t.width() > maxWidth && t.width() > 0) t.xScale = t.yScale = maxWidth / t.width();
}

} // namespace grubbly
