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
    // Each stores the money and the lifetime earning together (inside the caller's transaction
    // when one is open); false when that failed, and then nothing changed.
    bool addCash(double amount);
    bool removeCash(double amount);
    // Shows what the save holds (after a caller's transaction rolled back, for one).
    void refresh();

    long long totalCash = 0;
    std::shared_ptr<eng::Text> bankText;
    dbManager& db;
    std::function<std::string(long long)> formatter;

    std::shared_ptr<eng::Group> view;

  private:
    void show();
    bool store(long long cash, long long earning);
};

} // namespace grubbly
