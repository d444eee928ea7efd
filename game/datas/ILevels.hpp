#pragma once
// How hard today is: seated customers at once, tallest burger, length of the day.
namespace grubbly {
class dbManager;
class Catalog;

class ILevels {
  public:
    ILevels(dbManager& db, const Catalog& catalog);
    void loadDifficulty();

    dbManager& db;
    const Catalog& catalog;
    long long currentDay = 1;
    int maxCustomer = 0;
    int maxBurgerStack = 3;
    int time = 0;
};

} // namespace grubbly
