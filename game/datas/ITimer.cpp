/*
 * Counts the day's seconds and turns four dark squares to show the share used. The constructor
 * reads levels.time once, so loadDifficulty must have run before it.
 */
#include "game/datas/ITimer.hpp"

#include "game/commonFunctions.hpp"
#include "game/config/constants.hpp"
#include "game/datas/ILevels.hpp"

namespace grubbly {

ITimer::ITimer(eng::Group& parent, ILevels& levels, float right, const std::string& timeLabel)
    : iLevels(levels) {
    totalTime = levels.time;
    // A day of 120 seconds turns 3 degrees per tick; a length of 0 skips the division and ends on
    // the first tick.
    step_ = totalTime > 0 ? 360.0f / static_cast<float>(totalTime) : 360.0f;
    view = eng::newGroup(&parent);
    view->x = right - 104;
    view->y = 20;
    eng::newImage(view.get(), "media/game/ui/time.png", 34, 37);
    // The dark sector: four squares turning about their own top-left corner, which sits on the
    // face's centre, seen through a round mask.
    face_ = eng::newGroup(view.get());
    face_->y = 2;
    for (auto& sq : squares_) {
        sq = eng::newRect(face_.get(), 0, 0, 20, 20);
        sq->anchorX = 0;
        sq->anchorY = 0;
        sq->fill = eng::Color::rgb(0, 0, 0, 170);
        sq->rotation = -180;
    }
    face_->mask = eng::Mask{"media/game/ui/time_mask_half.png", 28, 28};
    auto label = eng::newText(view.get(), timeLabel, 0, 11, hoboFont, 8);
    label->color = eng::Color::rgb(255, 230, 0);
}

bool ITimer::tick() {
    currentTime += 1;
    const float sweep = step_ * static_cast<float>(currentTime);
    // Until 90 degrees have passed, the squares still cover part of the quadrant before the
    // starting line, so the second mask waits.
    if (sweep > 90 && !changedMask) {
        face_->mask = eng::Mask{"media/game/ui/time_mask.png", 28, 28};
        changedMask = true;
    }
    // The squares turn together until square i has done 90 * i degrees, then it is pinned at -90,
    // 0, 90 or 180. The exact angle closes the gap left when step_ does not divide 90.
    for (int i = 1; i <= 4; ++i) {
        auto& sq = squares_[static_cast<size_t>(i - 1)];
        if (sweep <= 90.0f * static_cast<float>(i))
            sq->rotation += step_;
        else
            sq->rotation = 90.0f * static_cast<float>(i - 1) - 90.0f;
    }
    return currentTime < totalTime;
}

} // namespace grubbly
