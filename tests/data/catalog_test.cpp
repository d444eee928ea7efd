#include <map>

#include <gtest/gtest.h>

#include "TestSupport.hpp"
#include "game/dataMapper.hpp"
#include "game/datatables/catalog.hpp"
#include "game/datatables/coin.hpp"
#include "game/datatables/itemtypes.hpp"
#include "game/dbManager.hpp"
#include "game/i18n/translate.hpp"

using namespace grubbly;
using testsupport::TempDir;

namespace {

std::shared_ptr<CatalogEntry> entry(const std::string& id) {
    return catalog::find(catalog::typeOf(id), id);
}

std::vector<std::string> ids(const dataMapper::Entries& list) {
    std::vector<std::string> out;
    for (const auto& e : list)
        out.push_back(e->itemId);
    return out;
}

std::vector<std::string> unlockedIds(const dataMapper::Entries& list) {
    std::vector<std::string> out;
    for (const auto& e : list)
        if (e->unlocked) out.push_back(e->itemId + (e->inUse ? "+" : "-"));
    return out;
}

} // namespace

TEST(Catalogue, TypesCountsAndShapes) {
    ASSERT_EQ(catalog::types().size(), 17u);
    for (const auto& type : catalog::types()) {
        const CatalogTable* t = catalog::table(type);
        ASSERT_TRUE(t) << type;
        const size_t expected = type == "ingredient" ? 25 : type == "patty" ? 5 : 6;
        ASSERT_EQ(t->list.size(), expected) << type;
        for (size_t i = 0; i < t->list.size(); ++i) {
            EXPECT_EQ(t->list[i]->itemId, type + "_" + std::to_string(i + 1));
            EXPECT_EQ(t->list[i]->number(), static_cast<int>(i + 1));
        }
        EXPECT_EQ(t->matY.has_value(), type == "soda" || type == "fries" || type == "sundae") << type;
    }
    EXPECT_EQ(catalog::table("coin"), nullptr);
    EXPECT_EQ(catalog::find("patty", "patty_9"), nullptr);
    EXPECT_EQ(catalog::table("sundae")->matY, 120);
    EXPECT_EQ(catalog::table("background")->nameKey, "restaurant");
    EXPECT_EQ(catalog::table("cheftable")->nameKey, "eatingtable");
    EXPECT_DOUBLE_EQ(catalog::table("fries")->width, 37.2);
    // One shared record per item.
    EXPECT_EQ(entry("mug_3").get(), catalog::table("mug")->list[2].get());
}

TEST(Catalogue, IrregularRows) {
    auto salad = entry("ingredient_10");
    EXPECT_EQ(salad->price, 2);
    EXPECT_EQ(salad->unlockPrice, 100);
    auto tomato = entry("ingredient_13");
    EXPECT_EQ(tomato->unlockPrice, 0);
    EXPECT_EQ(tomato->price, 4);
    EXPECT_EQ(tomato->unlockMethod, "login");
    int withMethod = 0;
    for (const auto& type : catalog::types())
        for (const auto& e : catalog::table(type)->list)
            withMethod += e->unlockMethod.has_value();
    EXPECT_EQ(withMethod, 1);

    std::vector<int> effects;
    for (const auto& e : catalog::table("customertable")->list)
        effects.push_back(*e->effect);
    EXPECT_EQ(effects, (std::vector<int>{0, 1, 2, 4, 5, 6}));
    EXPECT_EQ(entry("fries_6")->unlockPrice, 100000);
    EXPECT_EQ(entry("soda_6")->unlockPrice, 10000);
    EXPECT_EQ(entry("sundae_1")->unlockPrice, 300);
    EXPECT_EQ(entry("tissue_6")->unlockPrice, 20000);
    EXPECT_EQ(entry("plate_6")->unlockPrice, 50000);
    EXPECT_EQ(entry("cheftable_6")->effect, 25);
    EXPECT_EQ(entry("operationtime_1")->unlockPrice, 500);
    EXPECT_EQ(entry("patty_3")->unlockPrice, 6500);
    EXPECT_EQ(entry("ingredient_24")->imgName, "rib");
    EXPECT_TRUE(entry("cheftable_1")->unlocked && entry("cheftable_1")->inUse);
}

TEST(Catalogue, ImagesKeysAndNames) {
    struct Case {
        const char* id;
        std::optional<std::string> img, usageImg, imgName, nameKey;
        std::optional<double> dY;
    };
    const Case cases[] = {
        {"condiment_3", "media/game/condiments/sauce3.png", {}, "sauce3", "condiment3_name", {}},
        {"soda_2", "media/store/soda2.png", {}, "soda2", "soda2_name", 5},
        {"mug_3", "media/store/mug3.png", {}, {}, "mug3_name", 0},
        {"background_4", "media/store/bg4.png", "media/game/backgrounds/bg4.png", {}, "background4_name", 0},
        {"customertable_2",
         "media/store/table2.png",
         "media/game/cheftables/table2.png",
         {},
         "table2_name",
         0},
        {"cheftable_1",
         "media/store/cheftable1.png",
         "media/game/cheftables/cheftable1.png",
         {},
         "cheftable1_name",
         0},
        {"operationtime_5", "media/store/operationtime5.png", {}, {}, "operationtime_name", -2},
        {"patty_4", {}, {}, "crispychicken", {}, {}},
    };
    for (const auto& c : cases) {
        auto e = entry(c.id);
        ASSERT_TRUE(e) << c.id;
        EXPECT_EQ(e->img, c.img) << c.id;
        EXPECT_EQ(e->usageImg, c.usageImg) << c.id;
        EXPECT_EQ(e->imgName, c.imgName) << c.id;
        EXPECT_EQ(e->nameKey, c.nameKey) << c.id;
        EXPECT_EQ(e->dY, c.dY) << c.id;
        if (c.nameKey) {
            EXPECT_EQ(e->name, i18n(*c.nameKey)) << c.id;
        }
    }
    EXPECT_EQ(entry("patty_4")->name, "Crispy Chicken"); // never translated
    EXPECT_EQ(entry("patty_4")->pictureImg(), "media/game/ingredients/fillets/crispychicken.png");
    EXPECT_FALSE(entry("ingredient_1")->desc);
}

TEST(Catalogue, StoreTabsAndCoinPacks) {
    const auto& tabs = itemtypes();
    ASSERT_EQ(tabs.size(), 15u);
    EXPECT_EQ(tabs.front().id, "ingredient");
    EXPECT_EQ(tabs.front().up, "media/store/ui/icons/burger.png");
    EXPECT_EQ(tabs[12].nameKey, "restaurant");
    EXPECT_EQ(tabs[13].nameKey, "custtable");
    for (const auto& t : tabs) {
        EXPECT_NE(t.id, "patty");
        EXPECT_NE(t.id, "cheftable");
        EXPECT_EQ(t.desc, "");
    }

    auto packs = coinPacks("com.example.game");
    ASSERT_EQ(packs.size(), 6u);
    std::vector<std::optional<int>> badges;
    for (const auto& p : packs)
        badges.push_back(p.badge);
    EXPECT_EQ(badges, (std::vector<std::optional<int>>{75, 68, 50, 50, 34, std::nullopt}));
    EXPECT_EQ(packs.front().itemId, "coin_6");
    EXPECT_EQ(packs.front().picture, "media/iap/item_coin6.png");
    EXPECT_EQ(packs[3].value, 200000);
    EXPECT_EQ(packs[3].priceText, "4.99");
    EXPECT_EQ(packs[3].productIds.at("Android"), "com.example.game.cash3");
    EXPECT_EQ(packs[3].productIds.at("iPhone OS"), "com.example.game.cash3");
    EXPECT_EQ(coinDiscount(20000, 0.99, 20000), 1);
}

TEST(Lookup, JoinOfAFreshSave) {
    dataMapper::clearOwnershipFlags();
    TempDir dir;
    dbManager db(dir.path, 4000);
    auto all = dataMapper::getAllIngredients(db);
    ASSERT_EQ(all.size(), 25u);
    EXPECT_EQ(unlockedIds(all), (std::vector<std::string>{"ingredient_4+", "ingredient_10+"}));
    EXPECT_EQ(all[0]->type, "ingredient");
    EXPECT_DOUBLE_EQ(all[0]->width, 129);

    auto tables = dataMapper::getItemsByType(db, "customertable", true);
    ASSERT_EQ(tables.size(), 6u);
    EXPECT_EQ(unlockedIds(tables), (std::vector<std::string>{"customertable_1+"}));

    auto page = dataMapper::getItemsByTypeSortByPrice(db, "ingredient", false);
    ASSERT_EQ(page.size(), 30u);
    // Free ones first, ingredients before patties among equal prices, then by price.
    const auto pageIds = ids(page);
    EXPECT_EQ(std::vector<std::string>(pageIds.begin(), pageIds.begin() + 5),
              (std::vector<std::string>{"ingredient_4", "ingredient_13", "patty_1", "ingredient_10",
                                        "ingredient_8"}));
    for (size_t i = 1; i < page.size(); ++i)
        EXPECT_LE(page[i - 1]->unlockPrice, page[i]->unlockPrice);
    EXPECT_TRUE(page[2]->unlocked && page[2]->type == "patty");
    EXPECT_EQ(dataMapper::getItemsByTypeSortByPrice(db, "mug", false).size(), 6u);
}

TEST(Lookup, FlagsAreOnlySetUntilTheReset) {
    dataMapper::clearOwnershipFlags();
    TempDir dir;
    dbManager db(dir.path, 4000);
    dataMapper::getAllIngredients(db);
    db.setUseItem("ingredient_4", false);
    // Reading only in-use rows does not clear what an earlier lookup wrote...
    dataMapper::getItemsByType(db, "ingredient", true);
    EXPECT_TRUE(entry("ingredient_4")->inUse);
    // ...while a lookup of all rows copies the row's value.
    dataMapper::getItemsByType(db, "ingredient");
    EXPECT_TRUE(entry("ingredient_4")->unlocked);
    EXPECT_FALSE(entry("ingredient_4")->inUse);

    db.addItem("mug_3", "mug");
    db.setUseItem("mug_3", true);
    db.addItem("mystery_1", "mystery"); // not in the catalogue: skipped
    db.setUseItem("mystery_1", true);
    db.addItem("sundae_2", "sundae");
    db.setUseItem("sundae_2", true);
    db.addItem("operationtime_1", "operationtime");
    db.setUseItem("operationtime_1", true);
    auto inUse = ids(dataMapper::getInUseItems(db));
    EXPECT_NE(std::find(inUse.begin(), inUse.end(), "mug_3"), inUse.end());
    EXPECT_EQ(std::find(inUse.begin(), inUse.end(), "mystery_1"), inUse.end());
    EXPECT_EQ(inUse.back(), "operationtime_1");
    auto sides = dataMapper::getAllSides(db);
    EXPECT_EQ(ids(sides), (std::vector<std::string>{"soda_1", "fries_1", "sundae_2"}));
    EXPECT_EQ(sides[2]->matY, 120);
    EXPECT_TRUE(sides[2]->unlocked && sides[2]->inUse);

    // The reset screen clears the cached flags, then the save.
    dataMapper::clearOwnershipFlags();
    db.resetGame();
    EXPECT_TRUE(unlockedIds(dataMapper::getItemsByType(db, "operationtime")).empty());
    EXPECT_EQ(unlockedIds(dataMapper::getItemsByType(db, "mug")), (std::vector<std::string>{"mug_1+"}));
    EXPECT_EQ(unlockedIds(dataMapper::getAllSides(db)), (std::vector<std::string>{"soda_1+", "fries_1+"}));
    EXPECT_FALSE(entry("sundae_2")->unlocked);
    EXPECT_TRUE(entry("cheftable_1")->unlocked); // not a store item: untouched
}
