/*
 * Turns a list of day records into one group of display objects sized to the visible area:
 * backdrop, title, legend, grid and scales, then a line for each quantity. Days are spaced by
 * their position in the list, not by their day number, so the caller's order is the order along
 * the axis. Two mappings from value to height share one plot rectangle, and what is drawn hangs
 * under the returned group.
 */
#include "game/autoplay/Chart.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Engine.hpp"
#include "game/config/constants.hpp"
#include "game/config/format.hpp"

namespace grubbly::autoplay {

namespace {

const eng::Color kInk = eng::Color::rgb(60, 40, 25);
const eng::Color kGrid = eng::Color::rgb(215, 205, 190);
const eng::Color kEarned = eng::Color::rgb(30, 140, 40);
const eng::Color kCash = eng::Color::rgb(40, 90, 200);
const eng::Color kStars = eng::Color::rgb(230, 140, 20);

std::shared_ptr<eng::Text> label(eng::Group* g, const std::string& s, float x, float y, float size,
                                 eng::Color colour, float anchorX = 0.5f) {
    auto t = eng::newText(g, s, x, y, "system", size);
    t->color = colour;
    t->anchorX = anchorX;
    return t;
}

// A round step for a scale that reaches at least top.
double niceTop(double top) {
    // With no earnings or cash the scale still gets a height, so yMoney does not divide by zero.
    if (top <= 0) return 100;
    const double p = std::pow(10.0, std::floor(std::log10(top)));
    // For a top of 730, p is 100; 600 is too low, so the scale ends at 800.
    for (double m : {1.0, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0, 8.0, 10.0})
        if (m * p >= top) return m * p;
    return 10 * p;
}

} // namespace

std::shared_ptr<eng::Group> drawChart(const eng::Engine& e, const std::vector<DayRecord>& days) {
    auto chart = eng::newGroup();
    const eng::Rect2 area = e.visibleArea();
    auto back = eng::newRect(chart.get(), area.x + area.w / 2, area.y + area.h / 2, area.w, area.h);
    back->fill = eng::Color::rgb(252, 248, 238);
    back->bleed = true;

    // The margins hold the text around the plot: money labels left, star numbers right, title and
    // legend above, day numbers below.
    const float left = area.x + 52, right = area.x + area.w - 34;
    const float top = area.y + 46, bottom = area.y + area.h - 30;
    const float w = right - left, h = bottom - top;
    auto g = chart.get();

    std::string title = "Autoplay: " + std::to_string(days.size()) + (days.size() == 1 ? " day" : " days");
    if (days.size() > 1)
        title +=
            " (days " + std::to_string(days.front().day) + " to " + std::to_string(days.back().day) + ")";
    else if (!days.empty())
        title += " (day " + std::to_string(days.front().day) + ")";
    auto t = eng::newText(g, title, area.x + area.w / 2, area.y + 14, hoboFont, 16);
    t->color = kInk;

    // Legend.
    const float ly = area.y + 32;
    float lx = left;
    for (const auto& [name, colour] :
         {std::pair{"earned G$", kEarned}, {"cash G$", kCash}, {"stars", kStars}}) {
        auto sw = eng::newLine(g, {{lx, ly}, {lx + 16, ly}});
        sw->color = colour;
        sw->strokeWidth = 3;
        auto l = label(g, name, lx + 20, ly, 10, kInk, 0);
        // The text starts 20 after the swatch does, so this step leaves a gap of 20 before the
        // next swatch.
        lx += 28 + l->width() + 12;
    }

    double most = 0;
    for (const auto& d : days)
        most = std::max({most, static_cast<double>(d.earned), static_cast<double>(d.cash)});
    const double moneyTop = niceTop(most);
    const size_t n = days.size();
    auto xOf = [&](size_t i) {
        // A single day goes in the middle, which also avoids dividing by n - 1 = 0. With five
        // days, the third sits at 2/4 of the width.
        return n <= 1 ? left + w / 2 : left + w * static_cast<float>(i) / static_cast<float>(n - 1);
    };
    // Heights are subtracted because y grows downward. Negative amounts are drawn on the bottom
    // line.
    auto yMoney = [&](double v) { return bottom - h * static_cast<float>(std::max(0.0, v) / moneyTop); };
    auto yStars = [&](double v) { return bottom - h * static_cast<float>(v / 3.0); };

    // Grid and scales: money on the left, stars on the right.
    for (int i = 0; i <= 4; ++i) {
        const float y = bottom - h * static_cast<float>(i) / 4;
        auto line = eng::newLine(g, {{left, y}, {right, y}});
        line->color = i == 0 ? kInk : kGrid;
        line->strokeWidth = 1;
        // Only the label is rounded: with a top of 150 the first line up stands at 37.5 and reads
        // as 38.
        label(g, formatPrice(static_cast<long long>(std::llround(moneyTop * i / 4))), left - 4, y, 9, kInk,
              1);
    }
    // Stars divide the height in thirds and the grid in quarters, so 1 and 2 fall between grid
    // lines.
    for (int s = 0; s <= 3; ++s)
        label(g, std::to_string(s), right + 4, yStars(s), 9, kStars, 0);
    auto axis = eng::newLine(g, {{left, top}, {left, bottom}});
    axis->color = kInk;

    // Days along the bottom: about six labels.
    const size_t every = std::max<size_t>(1, (n + 5) / 6);
    // For 20 days every is 4, which labels indexes 0, 4, 8, 12 and 16; the last day, 19, is added
    // by the second test.
    for (size_t i = 0; i < n; ++i)
        if (i % every == 0 || i + 1 == n) label(g, std::to_string(days[i].day), xOf(i), bottom + 10, 9, kInk);
    label(g, "day", left - 4, bottom + 10, 9, kInk, 1);

    auto series = [&](auto value, eng::Color colour, auto yOf) {
        std::vector<eng::Vec2> pts;
        for (size_t i = 0; i < n; ++i)
            pts.push_back({xOf(i), yOf(value(days[i]))});
        // One day gives one point, so a second is added beside it to make a line.
        if (pts.size() == 1) pts.push_back({pts[0].x + 1, pts[0].y});
        if (!pts.empty()) {
            auto l = eng::newLine(g, std::move(pts));
            l->color = colour;
            l->strokeWidth = 2;
        }
        if (n <= 40)
            for (size_t i = 0; i < n; ++i) {
                auto dot = eng::newCircle(g, xOf(i), yOf(value(days[i])), 2.5f);
                dot->fill = colour;
            }
    };
    series([](const DayRecord& d) { return static_cast<double>(d.cash); }, kCash, yMoney);
    series([](const DayRecord& d) { return static_cast<double>(d.earned); }, kEarned, yMoney);
    series([](const DayRecord& d) { return static_cast<double>(d.stars); }, kStars, yStars);
    return chart;
}

} // namespace grubbly::autoplay
