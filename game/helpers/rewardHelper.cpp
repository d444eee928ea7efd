#include "game/helpers/rewardHelper.hpp"

#include <set>

#include "engine/core/Log.hpp"
#include "game/dataMapper.hpp"
#include "game/datas/inventory.hpp"
#include "game/datatables/catalog.hpp"

namespace grubbly::rewardHelper {

using nlohmann::json;

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's civil-days algorithm).
long long daysFromCivil(long long y, unsigned m, unsigned d) {
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

// The search both free-item days share: lowest unlock price above 0 among entries not owned and
// not reserved for a sign-in; only a strictly lower price replaces the choice so far.
std::shared_ptr<CatalogEntry> cheapest(const dbManager& db, const Catalog& catalog,
                                       const std::vector<std::string>& types, long long ceiling) {
    std::shared_ptr<CatalogEntry> best;
    long long bestPrice = ceiling;
    for (const auto& type : types) {
        // Ownership from the save's rows: the shared entries' marks are only ever raised by
        // lookups, so after another save was open in this process they can be stale.
        std::set<std::string> owned;
        for (const auto& r : db.getItemsByType(type))
            owned.insert(r.itemId);
        for (const auto& e : dataMapper::getItemsByType(db, catalog, type)) {
            if (owned.count(e->itemId) || e->unlockMethod || e->unlockPrice <= 0) continue;
            if (e->unlockPrice < bestPrice) {
                bestPrice = e->unlockPrice;
                best = e;
            }
        }
    }
    return best;
}

json moneyRecord(long long amount, bool large) {
    return json{{"image", "media/store/coin1.png"},
                {"amount", amount},
                {"width", large ? 114 : 76},
                {"height", large ? 75 : 50}};
}

} // namespace

DateRecord localDate(std::time_t moment) {
    std::tm tm{};
    localtime_r(&moment, &tm);
    return DateRecord{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

bool isValidDate(const DateRecord& d) {
    static const int kDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > kDays[d.month - 1]) return false;
    if (d.month == 2 && d.day == 29) {
        bool leap = (d.year % 4 == 0 && d.year % 100 != 0) || d.year % 400 == 0;
        if (!leap) return false;
    }
    return true;
}

long long daysBetween(const DateRecord& a, const DateRecord& b) {
    return daysFromCivil(b.year, b.month, b.day) - daysFromCivil(a.year, a.month, a.day);
}

int streakDay(const std::optional<DateRecord>& lastRun, const DateRecord& today, long long rewardDay) {
    // A stored date that is not a real date cannot continue anything.
    if (!lastRun || !isValidDate(*lastRun)) return 1;
    const long long gap = daysBetween(*lastRun, today);
    if (gap == 0) return 0;
    if (gap != 1) return 1; // a missed date, or the clock set back
    // A stored day outside 1..4 (5, absent, or damaged) starts the streak again.
    if (rewardDay < 1 || rewardDay >= 5) return 1;
    return static_cast<int>(rewardDay) + 1;
}

long long multiplier(long long gameDay) {
    if (gameDay < 1) return 1;
    return (gameDay + 9) / 10;
}

long long moneyFor(int n, long long gameDay) {
    return (50LL * n + 50) * multiplier(gameDay);
}

std::shared_ptr<CatalogEntry> getCheapItem(const dbManager& db, const Catalog& catalog) {
    return cheapest(db, catalog, catalog.itemTypes().rewardPool(), 10'000'000'000LL);
}

std::shared_ptr<CatalogEntry> getCheapIngredient(const dbManager& db, const Catalog& catalog) {
    return cheapest(db, catalog, {"ingredient"}, 1'000'000'000LL);
}

std::optional<Grant> claimDailyReward(dbManager& db, const Catalog& catalog, const DateRecord& today,
                                      const Equip& equip) {
    const int n = streakDay(db.getLastRun(), today, db.getRewardDay());
    if (n == 0) return std::nullopt;

    // The whole claim reaches the save at once: the streak day, the money or the item, the list
    // and the date. Never the money without the date (paid again at the next start), or twice.
    dbManager::Transaction tx(db);
    db.setRewardDay(n);
    Grant g;
    g.day = n;
    const long long gameDay = db.getDay();

    if (n == 4) {
        if (auto e = getCheapItem(db, catalog)) {
            const CatalogTable* t = catalog.table(e->type);
            inventory::grant(db, *e);
            g.itemId = e->itemId;
            g.record = json{{"image", e->img.value_or(e->pictureImg())},
                            {"name", e->name},
                            {"width", t ? t->width : e->width},
                            {"height", t ? t->height : e->height}};
        }
    } else if (n == 5) {
        if (auto e = getCheapIngredient(db, catalog)) {
            const CatalogTable* t = catalog.table("ingredient");
            inventory::grant(db, *e, equip);
            g.itemId = e->itemId;
            g.record = json{{"image", "media/game/ingredients/fillets/" + e->imgName.value_or("") + ".png"},
                            {"name", e->name},
                            {"width", 1.5 * (t ? t->width : e->width)},
                            {"height", 1.5 * (t ? t->height : e->height)}};
        }
    }
    if (g.record.is_null()) {
        const long long amount = moneyFor(n, gameDay);
        db.addCash(amount);
        g.record = moneyRecord(amount, n >= 4);
    }

    g.list = n == 1 ? json::array() : db.getPreviousRewards();
    g.list.push_back(g.record);
    db.saveRewards(g.list);
    db.setLastRun(today);
    if (!tx.commit()) {
        // Nothing was given: the reward stays due, and the save has told the player.
        eng::logError("daily reward: could not store streak day " + std::to_string(n) + "; nothing given");
        return std::nullopt;
    }
    eng::logInfo("daily reward: streak day " + std::to_string(n));
    return g;
}

double pictureFit(double width, double height) {
    if (width > height && width > 96) return 90.0 / width;
    if (height > width && height > 96) return 90.0 / height;
    return 1.0;
}

std::string boxLabel(int d, int n, const std::function<std::string(const std::string&)>& tr) {
    const int ahead = d - n;
    if (ahead >= 2) {
        std::string text = tr("day");
        auto pos = text.find("%d");
        if (pos == std::string::npos) pos = text.find("%s");
        if (pos != std::string::npos) text.replace(pos, 2, std::to_string(d));
        return text;
    }
    if (ahead == 1) return tr("tomorrow");
    if (ahead == 0) return tr("today");
    return tr("claimed");
}

} // namespace grubbly::rewardHelper
