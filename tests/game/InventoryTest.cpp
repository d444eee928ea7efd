// Buying and granting: the owned row, the money and the shared catalogue entry change together.
#include <gtest/gtest.h>

#include "game/datas/inventory.hpp"
#include "game/datatables/catalog.hpp"
#include "game/dbManager.hpp"
#include "support/TestSupport.hpp"

using namespace grubbly;
using testsupport::RawDb;
using testsupport::TempDir;

namespace {

// A save of its own for each test, starting with 4000. The directory is declared before the
// database, so it exists when the database opens and is destroyed after it.
struct Fresh {
    TempDir dir;
    std::unique_ptr<dbManager> db = std::make_unique<dbManager>(dir.path, 4000);
    Catalog catalog{ItemTypes::standard(), Translator("en")};
    std::string row(const std::string& id) {
        RawDb raw(dir.db());
        return raw.one("SELECT itemId || '|' || inUse FROM itemTable WHERE itemId = '" + id + "'");
    }
    // A second manager on the same directory reads the stored balance, not the first one's memory.
    // After a buy it reports 3000, so the 4000 passed here does not override a saved figure.
    long long cashOnFile() {
        dbManager reopened(dir.path, 4000);
        return reopened.getTotalCash();
    }
};

} // namespace

TEST(Inventory, ABuyWritesTheItemAndTakesTheMoneyTogether) {
    Fresh f;
    auto mug = f.catalog.find("mug_3"); // G$1,000
    ASSERT_EQ(inventory::buy(*f.db, *mug), inventory::Bought::Ok);
    EXPECT_TRUE(mug->unlocked);
    EXPECT_EQ(f.row("mug_3"), "mug_3|0");
    EXPECT_EQ(f.db->getTotalCash(), 3000);
    EXPECT_EQ(f.cashOnFile(), 3000);

    auto bacon = f.catalog.find("ingredient_1"); // G$12,000
    // Only 3000 is left against a price of 12,000, so the refusal must leave the entry, the row
    // and the balance as they were.
    EXPECT_EQ(inventory::buy(*f.db, *bacon), inventory::Bought::NotEnoughCash);
    EXPECT_FALSE(bacon->unlocked);
    EXPECT_EQ(f.row("ingredient_1"), "<none>");
    EXPECT_EQ(f.db->getTotalCash(), 3000);
}

TEST(Inventory, ASaveThatCannotTakeTheBuyKeepsBothItemAndMoney) {
    Fresh f;
    RawDb other(f.dir.db());
    // In SQLite this takes the write lock at once, so the buy can't commit while it is held.
    ASSERT_EQ(other.exec("BEGIN IMMEDIATE"), 0); // another writer holds the file
    auto plate = f.catalog.find("plate_2");
    EXPECT_EQ(inventory::buy(*f.db, *plate), inventory::Bought::Failed);
    EXPECT_FALSE(plate->unlocked);
    EXPECT_EQ(f.db->getTotalCash(), 4000);
    other.exec("ROLLBACK");
    EXPECT_EQ(f.row("plate_2"), "<none>");
    EXPECT_EQ(f.cashOnFile(), 4000);
}

TEST(Inventory, AGrantIsOwnedAndEquippedOnlyWhenAsked) {
    Fresh f;
    auto sundae = f.catalog.find("sundae_1");
    inventory::grant(*f.db, *sundae);
    EXPECT_TRUE(sundae->unlocked);
    EXPECT_EQ(f.row("sundae_1"), "sundae_1|0");
    EXPECT_EQ(f.db->getTotalCash(), 4000); // free

    auto pickle = f.catalog.find("ingredient_8");
    int asked = 0;
    // The callback does the equipping itself. Without one, as for the sundae above, the row is
    // stored with its flag at 0.
    inventory::grant(*f.db, *pickle, [&](const std::string& id, dbManager& db) {
        ++asked;
        db.setUseItem(id, true);
    });
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(f.row("ingredient_8"), "ingredient_8|1");
}
