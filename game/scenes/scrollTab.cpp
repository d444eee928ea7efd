/*
 * Builds the strip once from the given buttons, each tab a group inside the scroll view with its
 * own tap listener, and records the groups in tabs_. refresh() walks that list to show the badges,
 * so the constructor calls it last, and it can be called again when the counts change.
 */
#include "game/scenes/scrollTab.hpp"

#include "engine/Engine.hpp"
#include "game/commonFunctions.hpp"
#include "game/config/constants.hpp"

namespace grubbly {

namespace {
constexpr float kBadgeInset = 5;
}

ScrollTab::ScrollTab(eng::Engine& engine, ScrollTabParams params, eng::Group* parent)
    : engine_(engine), params_(std::move(params)) {
    eng::ScrollViewOptions o;
    o.left = engine.screenOriginX();
    o.top = 125;
    o.width = params_.width;
    o.height = engine.contentHeight() - 125;
    // Three tabs give 50 * 3 + 20 = 170, the 20 being spare room past the last tab.
    o.scrollHeight = kTabHeight * static_cast<float>(params_.buttons.size()) + 20;
    o.hideBackground = true;
    o.hideScrollBar = true;
    o.horizontalScrollDisabled = true;
    view_ = eng::ScrollView::create(engine, o, parent);

    // Tabs are placed by their centres: 25, 75, 125 and so on.
    float y = kTabHeight / 2;
    for (const auto& rec : params_.buttons) {
        auto tab = eng::newGroup(&view_->content());
        tab->x = 65; // from the left edge; a tall screen's wider tab grows to the right
        tab->y = y;
        tab->name = rec.id;
        auto bg = eng::newImage(tab.get(), "media/store/ui/category.png", 128, kTabHeight);
        if (params_.tall) {
            bg->xScale = bg->yScale = 1.1f;
            bg->x = 8;
        }
        auto icon =
            eng::newImage(tab.get(), rec.up, static_cast<float>(rec.width), static_cast<float>(rec.height));
        icon->x = -30;
        auto label = eng::newText(tab.get(), rec.name, 0, 0, edoFont, 10);
        label->setWrapWidth(60);
        label->anchorX = 0;
        label->x = -5;
        label->color = eng::Color::rgb(255, 255, 255);
        const std::string id = rec.id;
        // Holds this object's address, so the ScrollTab must neither move nor die while its tabs
        // can be tapped.
        tab->addTapListener([this, id](eng::TapEvent&) {
            if (params_.onPress) params_.onPress(id);
            return true;
        });
        tabs_.push_back({rec.id, rec, tab});
        y += kTabHeight;
    }
    refresh();
}

void ScrollTab::refresh() {
    // Without both sources the tabs simply carry no badges.
    if (!params_.db || !params_.catalog) return;
    for (auto& t : tabs_)
        commonFunctions::showAffordCount(engine_, t.id, *params_.db, *params_.catalog, *t.group,
                                         64 - kBadgeInset - 10, -kTabHeight / 2 + kBadgeInset + 10);
}

} // namespace grubbly
