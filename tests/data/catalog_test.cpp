// The catalogue made from the item-type table, the store's tabs, and the lookup that joins the
// save's rows with the shared entries.
#include <algorithm>
#include <map>

#include <gtest/gtest.h>

#include "game/dataMapper.hpp"
#include "game/datas/storeRules.hpp"
#include "game/datatables/catalog.hpp"
#include "game/datatables/coin.hpp"
#include "game/dbManager.hpp"
#include "support/TestSupport.hpp"

using namespace grubbly;
using testsupport::TempDir;

namespace {

// Flattens a lookup result to its item ids in list order, so that both the members and their order
// can be compared with one expected vector.
std::vector<std::string> ids(const dataMapper::Entries& list) {
    std::vector<std::string> out;
    for (const auto& e : list)
        out.push_back(e->itemId);
    return out;
}

// Drops the locked entries and marks the rest: "mug_1+" is unlocked and in use, "mug_1-" would be
// unlocked but put away. One vector then checks ownership, use and order together.
std::vector<std::string> unlockedIds(const dataMapper::Entries& list) {
    std::vector<std::string> out;
    for (const auto& e : list)
        if (e->unlocked) out.push_back(e->itemId + (e->inUse ? "+" : "-"));
    return out;
}

} // namespace

// What the description singles out; the rest of the table is data, checked by the screens.
TEST(Catalogue, TheIrregularItems) {
    Catalog c(ItemTypes::standard(), Translator("en"));
    ASSERT_EQ(c.types().size(), 17u);
    // A price of 0 does not mean that the player starts with the item. ingredient_13 costs nothing
    // but is unlocked by "login", and the fresh-save lookup further down does not list it among
    // the unlocked ingredients.
    auto tomato = c.find("ingredient_13");
    EXPECT_EQ(tomato->unlockPrice, 0);
    EXPECT_EQ(tomato->unlockMethod, "login");
    EXPECT_EQ(c.find("ingredient_10")->unlockPrice, 100); // a starting item that is not free
    // No save has been joined here, so these two flags come from the catalogue itself and need no
    // row in the save.
    EXPECT_TRUE(c.find("cheftable_1")->unlocked && c.find("cheftable_1")->inUse);
    // An unknown id or table name gives a null result instead of throwing, so callers have to test
    // what they get.
    EXPECT_EQ(c.find("patty", "patty_9"), nullptr);
    EXPECT_EQ(c.table("coin"), nullptr);
    // Patties are sold among the ingredients; the desk's counter is not sold at all.
    for (const auto& t : c.itemtypes()) {
        EXPECT_NE(t.id, "patty");
        EXPECT_NE(t.id, "cheftable");
    }
    // A tab can hold several types, and their order counts: the price sort in the store relies on
    // ingredients standing before patties.
    EXPECT_EQ(c.itemTypes().typesOnTab("ingredient"), (std::vector<std::string>{"ingredient", "patty"}));
}

TEST(Catalogue, PatternsMakeEachEntrysKeysAndPictures) {
    Catalog c(ItemTypes::standard(), Translator("ja"));
    // An optional left empty is an expectation too: the entry must then have no such picture or
    // key.
    struct Case {
        const char* id;
        std::optional<std::string> img, usageImg, imgName, nameKey;
    };
    // The number in the id fills the pattern, so condiment_3 gives sauce3 and condiment3_name. The
    // name key of operationtime_5 carries no number, and patty_4 has only an imgName, with neither
    // a picture path nor a key.
    const Case cases[] = {
        {"condiment_3", "media/game/condiments/sauce3.png", {}, "sauce3", "condiment3_name"},
        {"customertable_2", "media/store/table2.png", "media/game/cheftables/table2.png", {}, "table2_name"},
        {"operationtime_5", "media/store/operationtime5.png", {}, {}, "operationtime_name"},
        {"patty_4", {}, {}, "crispychicken", {}},
    };
    for (const auto& k : cases) {
        auto e = c.find(k.id);
        ASSERT_TRUE(e) << k.id;
        EXPECT_EQ(e->img, k.img) << k.id;
        EXPECT_EQ(e->usageImg, k.usageImg) << k.id;
        EXPECT_EQ(e->imgName, k.imgName) << k.id;
        EXPECT_EQ(e->nameKey, k.nameKey) << k.id;
        if (k.nameKey) {
            EXPECT_EQ(e->name, Translator("ja")(*k.nameKey)) << k.id;
        }
    }
    // Burger pieces keep their English names in every language.
    EXPECT_EQ(c.find("patty_4")->name, "Crispy Chicken");
    // patty_4 has no img, as the table above checks, so pictureImg() has to build this path from
    // imgName.
    EXPECT_EQ(c.find("patty_4")->pictureImg(), "media/game/ingredients/fillets/crispychicken.png");
}

// Adding a type is one row (plus its pictures and texts): every question the game asks about
// types answers for it, and the entries come out of the row's patterns.
TEST(Catalogue, ANewTypeIsOneRow) {
    // A local copy of the rows is extended, so the standard table used by the other tests stays as
    // it is.
    auto rows = standardItemTypeRows();
    ItemType napkin;
    napkin.id = "napkin";
    napkin.width = 40;
    napkin.height = 40;
    // {n} stands for the entry's number, counted from 1: the second entry below becomes napkin_2
    // with napkin2.png and the key napkin2_name.
    napkin.textKey = "napkin{n}";
    napkin.img = "media/store/napkin{n}.png";
    napkin.cardOffsetY = 0;
    // The first value of each entry is its price and the last its effect, so the second one costs
    // 700 and has effect 2.
    napkin.entries = {{0, {}, 0}, {700, {}, 2}};
    napkin.tab = "napkin";
    napkin.ownTab = StoreTab{16, "media/store/ui/icons/napkin.png", 33, 33, "napkin"};
    napkin.useRule = UseRule::OneOfKind;
    napkin.countsForBadge = true;
    napkin.rewardRank = 13; // after the backdrops
    napkin.tipAccessory = true;
    napkin.placeSetting = PlaceSlot{5, 20, 20, 10, 25}; // at salt's layer: after it
    napkin.starting = {{1, 18}};
    rows.push_back(napkin);
    const ItemTypes types(rows);

    EXPECT_TRUE(types.isSold("napkin"));
    EXPECT_EQ(types.tabs().back()->id, "napkin");
    EXPECT_EQ(types.useRule("napkin"), UseRule::OneOfKind);
    const auto badge = types.badgeTypes();
    // Only membership is checked for the badge types and the tips, whereas the reward pool below
    // must also keep its order by rank.
    EXPECT_NE(std::find(badge.begin(), badge.end(), "napkin"), badge.end());
    EXPECT_EQ(types.rewardPool().back(), "napkin");
    EXPECT_EQ(types.rewardPool().front(), "soda");
    const auto tips = types.tipAccessories();
    EXPECT_NE(std::find(tips.begin(), tips.end(), "napkin"), tips.end());
    const auto places = types.placeSetting();
    ASSERT_EQ(places.size(), 8u);
    // Napkin shares a layer with salt and its row was appended last, so it lands behind salt, at
    // index 6 of 8, and still before the plate that closes the list.
    EXPECT_EQ(places[6].first, "napkin");
    EXPECT_EQ(places.back().first, "plate");
    // The 1 in the starting pair picks the entry napkin_1; the pair built from it holds the item
    // id first and the type second.
    EXPECT_EQ(types.startingItems().back(), (std::pair<std::string, std::string>{"napkin_1", "napkin"}));

    Catalog c(types, Translator("en"));
    const CatalogTable* t = c.table("napkin");
    ASSERT_TRUE(t);
    ASSERT_EQ(t->list.size(), 2u);
    EXPECT_EQ(t->list[1]->itemId, "napkin_2");
    EXPECT_EQ(t->list[1]->img, "media/store/napkin2.png");
    EXPECT_EQ(t->list[1]->nameKey, "napkin2_name");
    EXPECT_EQ(t->list[1]->effect, 2);
    EXPECT_EQ(c.itemtypes().back().nameKey, "napkin");
    EXPECT_EQ(storeRules::confirmChoice(*t->list[1], true, Translator()).label, "G$700");
    // The flag is set by hand because no save has been joined. The table pointer is const, but the
    // list holds pointers to entries, so the entry itself can still be changed.
    t->list[0]->unlocked = true;
    EXPECT_EQ(storeRules::decide({}, *t->list[0], false, false).kind, storeRules::UseDecision::ChooseOnly);
}

TEST(Catalogue, CoinPacks) {
    auto packs = coinPacks("com.example.game");
    ASSERT_EQ(packs.size(), 6u);
    std::vector<std::optional<int>> badges;
    for (const auto& p : packs)
        badges.push_back(p.badge);
    EXPECT_EQ(badges, (std::vector<std::optional<int>>{75, 68, 50, 50, 34, std::nullopt}));
    EXPECT_EQ(packs[3].productIds.at("Android"), "com.example.game.cash3");
    // At a base of 20000 coins for 1.00, a pack of 20000 sold for 0.99 is 1 percent cheaper, hence
    // 1.
    EXPECT_EQ(coinDiscount(20000, 0.99, 20000), 1);
}

TEST(Lookup, JoinOfAFreshSave) {
    Catalog c(ItemTypes::standard(), Translator("en"));
    TempDir dir;
    dbManager db(dir.path, 4000);
    // The lookup returns all 25 ingredients, locked ones included, and writes the flags of the
    // save's rows onto the catalogue's own entries.
    auto all = dataMapper::getAllIngredients(db, c);
    ASSERT_EQ(all.size(), 25u);
    EXPECT_EQ(unlockedIds(all), (std::vector<std::string>{"ingredient_4+", "ingredient_10+"}));
    EXPECT_EQ(all[0]->type, "ingredient");
    EXPECT_DOUBLE_EQ(all[0]->width, 129);

    // The last argument limits which rows of the save are read, not which entries come back: all
    // six tables are returned although only one is in use.
    auto tables = dataMapper::getItemsByType(db, c, "customertable", true);
    ASSERT_EQ(tables.size(), 6u);
    EXPECT_EQ(unlockedIds(tables), (std::vector<std::string>{"customertable_1+"}));

    // Asking for the ingredient tab brings in the patties as well: 25 ingredients and 5 patties
    // make 30.
    auto page = dataMapper::getItemsByTypeSortByPrice(db, c, "ingredient", false);
    ASSERT_EQ(page.size(), 30u);
    // Free ones first, ingredients before patties among equal prices, then by price.
    const auto pageIds = ids(page);
    EXPECT_EQ(std::vector<std::string>(pageIds.begin(), pageIds.begin() + 5),
              (std::vector<std::string>{"ingredient_4", "ingredient_13", "patty_1", "ingredient_10",
                                        "ingredient_8"}));
    for (size_t i = 1; i < page.size(); ++i)
        EXPECT_LE(page[i - 1]->unlockPrice, page[i]->unlockPrice);
    EXPECT_TRUE(page[2]->unlocked && page[2]->type == "patty");
    EXPECT_EQ(dataMapper::getItemsByTypeSortByPrice(db, c, "mug", false).size(), 6u);
}

TEST(Lookup, FlagsAreOnlySetUntilTheReset) {
    Catalog c(ItemTypes::standard(), Translator("en"));
    TempDir dir;
    dbManager db(dir.path, 4000);
    // Called for its side effect: it sets the unlocked and in-use flags that the next steps try to
    // change.
    dataMapper::getAllIngredients(db, c);
    // This changes the row in the save only. The catalogue's entry keeps its old flag until a
    // lookup copies the row again.
    db.setUseItem("ingredient_4", false);
    // Reading only in-use rows does not clear what an earlier lookup wrote...
    dataMapper::getItemsByType(db, c, "ingredient", true);
    EXPECT_TRUE(c.find("ingredient_4")->inUse);
    // ...while a lookup of all rows copies the row's value.
    dataMapper::getItemsByType(db, c, "ingredient");
    EXPECT_TRUE(c.find("ingredient_4")->unlocked);
    EXPECT_FALSE(c.find("ingredient_4")->inUse);

    db.addItem("mug_3", "mug");
    db.setUseItem("mug_3", true);
    db.addItem("mystery_1", "mystery"); // not in the catalogue: skipped
    db.setUseItem("mystery_1", true);
    db.addItem("sundae_2", "sundae");
    db.setUseItem("sundae_2", true);
    db.addItem("operationtime_1", "operationtime");
    db.setUseItem("operationtime_1", true);
    auto inUse = ids(dataMapper::getInUseItems(db, c));
    EXPECT_NE(std::find(inUse.begin(), inUse.end(), "mug_3"), inUse.end());
    EXPECT_EQ(std::find(inUse.begin(), inUse.end(), "mystery_1"), inUse.end());
    EXPECT_EQ(inUse.back(), "operationtime_1");
    auto sides = dataMapper::getAllSides(db, c);
    // Unlike getItemsByType, this does not return whole tables: sundae_2 is here and sundae_1 is
    // not.
    EXPECT_EQ(ids(sides), (std::vector<std::string>{"soda_1", "fries_1", "sundae_2"}));
    EXPECT_EQ(sides[2]->matY, 120);
    EXPECT_TRUE(sides[2]->unlocked && sides[2]->inUse);

    // The reset screen clears the cached flags, then the save.
    c.clearOwnershipFlags();
    // The reset does not reach the catalogue, and a lookup leaves the flags of an item without a
    // row alone. Without the clearing above, sundae_2 would still look unlocked after its row had
    // gone.
    db.resetGame();
    EXPECT_TRUE(unlockedIds(dataMapper::getItemsByType(db, c, "operationtime")).empty());
    EXPECT_EQ(unlockedIds(dataMapper::getItemsByType(db, c, "mug")), (std::vector<std::string>{"mug_1+"}));
    EXPECT_EQ(unlockedIds(dataMapper::getAllSides(db, c)), (std::vector<std::string>{"soda_1+", "fries_1+"}));
    EXPECT_FALSE(c.find("sundae_2")->unlocked);
    EXPECT_TRUE(c.find("cheftable_1")->unlocked); // not a store item: untouched
}

// Flags live in the entries, and each Catalog builds its own from the shared item types. Were the
// entries shared as well, unlocking an item in one catalogue would unlock it in the other.
TEST(Lookup, TwoCataloguesNeverShareFlags) {
    Catalog first(ItemTypes::standard(), Translator("en")), second(ItemTypes::standard(), Translator("ja"));
    first.find("mug_4")->unlocked = true;
    EXPECT_FALSE(second.find("mug_4")->unlocked);
    EXPECT_NE(first.find("mug_4")->name, second.find("mug_4")->name);
}
