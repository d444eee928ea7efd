#pragma once
// The cash counter: the player's money during a day, shown and written through at once.
#include <functional>
#include <memory>
#include <string>

#include "engine/display/DisplayObject.hpp"

namespace grubbly {
class dbManager;

class IBank {
  public:
    // left: the visible screen's left edge in content points.
    IBank(eng::Group& parent, dbManager& db, float left);
    void addCash(double amount);
    void removeCash(double amount);
    void refresh();

    long long totalCash = 0;
    std::shared_ptr<eng::Text> bankText;
    dbManager& db;
    std::function<std::string(long long)> formatter;

    std::shared_ptr<eng::Group> view;

  private:
    void show();
};

} // namespace grubbly
