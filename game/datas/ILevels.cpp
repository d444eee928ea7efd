#include "game/datas/ILevels.hpp"

#include "game/commonFunctions.hpp"
#include "game/dataMapper.hpp"
#include "game/datas/DayRules.hpp"
#include "game/dbManager.hpp"

namespace grubbly {

ILevels::ILevels(dbManager& d, const Catalog& c) : db(d), catalog(c), currentDay(d.getDay()) {}

void ILevels::loadDifficulty() {
    maxBurgerStack = dayRules::maxBurgerStack(currentDay);
    maxCustomer = dayRules::maxCustomer(currentDay);
    // Read from the in-use rows themselves, so a flag left on another table's entry cannot count.
    const auto table =
        commonFunctions::getInUseAccessories("customertable", dataMapper::getInUseItems(db, catalog));
    const int tableEffect = table ? table->effect.value_or(0) : 0;
    time = dayRules::dayTime(currentDay, db.getPurchasedOperationTime(), tableEffect);
}

} // namespace grubbly
