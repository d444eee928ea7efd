#pragma once
// The store's strip of item-type tabs down the left side: icon, name and a badge counting what
// the player can afford of that type, in a vertical scroll view.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/widgets/ScrollView.hpp"
#include "game/datatables/itemtypes.hpp"

namespace eng {
class Engine;
}

namespace grubbly {

class dbManager;
class Catalog;

struct ScrollTabParams {
    std::vector<ItemTypeTab> buttons;
    float width = 130;
    dbManager* db = nullptr;
    const Catalog* catalog = nullptr;
    bool tall = false;
    std::function<void(const std::string& id)> onPress; // the tapped tab's id
};

class ScrollTab {
  public:
    struct Tab {
        std::string id;
        ItemTypeTab data;
        std::shared_ptr<eng::Group> group;
    };

    ScrollTab(eng::Engine& engine, ScrollTabParams params, eng::Group* parent);
    // Recounts every badge, so they follow the cash and what is owned. The arguments of the
    // original call are not needed: the save is read directly.
    void refresh();

    const std::shared_ptr<eng::ScrollView>& view() const { return view_; }
    const std::vector<Tab>& tabs() const { return tabs_; }

    static constexpr float kTabHeight = 50;

  private:
    eng::Engine& engine_;
    ScrollTabParams params_;
    std::shared_ptr<eng::ScrollView> view_;
    std::vector<Tab> tabs_;
};

} // namespace grubbly
