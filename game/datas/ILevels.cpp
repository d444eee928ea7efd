#include "game/datas/ILevels.hpp"

#include "game/commonFunctions.hpp"
#include "game/dataMapper.hpp"
#include "game/datas/DayRules.hpp"
#include "game/dbManager.hpp"

namespace grubbly {

ILevels::ILevels(dbManager& d) : db(d), currentDay(d.getDay()) {}

void ILevels::loadDifficulty() {
    maxBurgerStack = dayRules::maxBurgerStack(currentDay);
    maxCustomer = dayRules::maxCustomer(currentDay);
    int tableEffect = 0;
    for (const auto& e : dataMapper::getItemsByType(db, "customertable"))
        if (e->inUse) tableEffect = e->effect.value_or(0);
    time = dayRules::dayTime(currentDay, db.getPurchasedOperationTime(), tableEffect);
}

} // namespace grubbly
