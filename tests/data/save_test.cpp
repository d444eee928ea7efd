/*
 * Exercises the save manager on SQLite files in temporary folders, from a first start through
 * upgrades of old files, settings, items, days and friends to damaged files and closing. A test
 * usually changes state through a dbManager, then looks at the result through its getters, through
 * a second manager on the same folder, or through RawDb, which runs plain SQL on the file.
 * Settings are answered from a copy in memory, so only the last two routes show that a change to
 * them reached the disk. Several tests close the manager in an inner scope first, so that the file
 * is read or altered with no manager holding it.
 */
#include <ctime>
#include <fstream>
#include <set>

#include <gtest/gtest.h>

#include "game/dbManager.hpp"
#include "support/TestSupport.hpp"

using grubbly::dbManager;
using testsupport::LogCapture;
using testsupport::RawDb;
using testsupport::TempDir;

namespace {

std::time_t localTime(int y, int mo, int d, int h, int mi) {
    std::tm tm{};
    // The tm struct counts years from 1900 and months from 0, so 2026-03-10 goes in as 126 and 2.
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    // A negative value makes mktime work out itself whether daylight saving applies on that date.
    // A fixed 0 or 1 could shift the result by an hour in some time zones.
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

// Keeps the order of the rows, so comparing the result with a list checks the sorting as well as
// the contents.
std::vector<std::string> ids(const std::vector<grubbly::ItemRow>& rows) {
    std::vector<std::string> out;
    for (const auto& r : rows)
        out.push_back(r.itemId);
    return out;
}

// A file as the first release wrote it: no name columns, schema version 0.
void writeVersion0File(const std::filesystem::path& p, int days) {
    // Nothing here sets user_version, so it stays at SQLite's default of 0, which is what makes
    // the manager run its whole migration. There is no purchaseTable either; the upgrade has to
    // add it.
    RawDb raw(p);
    raw.exec("CREATE TABLE friendsTable (id PRIMARY KEY, name, birthday, spending INTEGER DEFAULT 0)");
    raw.exec("CREATE UNIQUE INDEX id_index ON friendsTable (id)");
    raw.exec("CREATE TABLE settingsTable (id PRIMARY KEY, settings)");
    // The cash differs from the 4000 the tests pass as starting cash, so a reader can tell a kept
    // record from a new one.
    raw.exec("INSERT INTO settingsTable VALUES (1, '{\"totalCash\":1234}')");
    raw.exec("CREATE TABLE dailySalesTable (day INTEGER PRIMARY KEY, sales INTEGER)");
    raw.exec("CREATE TABLE itemTable (itemId TEXT PRIMARY KEY, type, inUse INTEGER, upgradeDT TEXT)");
    raw.exec("INSERT INTO itemTable VALUES ('patty_1', 'patty', 1, NULL)");
    raw.exec("CREATE TABLE couponTable (id)");
    // The birthday is the four-letter text NULL, not an SQL null.
    raw.exec("INSERT INTO friendsTable (id, name, birthday) VALUES ('7', 'Old Friend', 'NULL')");
    for (int i = 0; i < days; ++i)
        raw.exec("INSERT INTO dailySalesTable (sales) VALUES (100)");
}

} // namespace

TEST(Save, FreshInstallHasExactSchemaSeedAndVersion) {
    TempDir dir;
    LogCapture log;
    {
        dbManager db(dir.path, 4000);
        EXPECT_EQ(db.getTotalCash(), 4000);
        EXPECT_EQ(db.getDay(), 1);
        EXPECT_FALSE(db.isGameStarted());
        EXPECT_TRUE(db.isEmpty());
        EXPECT_TRUE(log.contains("create db: 0"));
    }
    // The manager's scope has ended, so this connection sees what was left on disk and not what
    // the manager remembers.
    RawDb raw(dir.db());
    EXPECT_EQ(raw.one("PRAGMA user_version"), "3");
    EXPECT_EQ(raw.one("SELECT settings FROM settingsTable"), "{\"totalCash\":4000}");
    EXPECT_EQ(raw.one("SELECT COUNT(*) FROM settingsTable"), "1");
    // Column order, declared types and keys as the file format has them.
    EXPECT_EQ(raw.rows("SELECT name, type, pk FROM pragma_table_info('friendsTable')"),
              (std::vector<std::string>{"id||1", "name||0", "birthday||0", "spending|INTEGER|0",
                                        "firstName||0", "lastName||0"}));
    // A row comes back as one string with its columns joined by a bar. The settings column has no
    // declared type, hence the empty middle field in "settings||0".
    EXPECT_EQ(raw.rows("SELECT name, type, pk FROM pragma_table_info('settingsTable')"),
              (std::vector<std::string>{"id||1", "settings||0"}));
    EXPECT_EQ(raw.rows("SELECT name, type, pk FROM pragma_table_info('dailySalesTable')"),
              (std::vector<std::string>{"day|INTEGER|1", "sales|INTEGER|0"}));
    EXPECT_EQ(raw.rows("SELECT name, type, pk FROM pragma_table_info('itemTable')"),
              (std::vector<std::string>{"itemId|TEXT|1", "type||0", "inUse|INTEGER|0", "upgradeDT|TEXT|0"}));
    EXPECT_EQ(raw.rows("SELECT name, type, pk FROM pragma_table_info('couponTable')"),
              (std::vector<std::string>{"id||0"}));
    EXPECT_EQ(raw.rows("SELECT name, type, pk FROM pragma_table_info('purchaseTable')"),
              (std::vector<std::string>{"transactionId|TEXT|1", "productId|TEXT|0", "value|INTEGER|0",
                                        "creditedAt|INTEGER|0"}));
    // SQLite reports a default as the text of its expression, so the number 0 is compared as a
    // string.
    EXPECT_EQ(raw.one("SELECT dflt_value FROM pragma_table_info('friendsTable') WHERE name = 'spending'"),
              "0");
    // UNIQUE is an SQL keyword, so the column of that name has to be quoted.
    EXPECT_EQ(raw.one("SELECT \"unique\" FROM pragma_index_list('friendsTable') WHERE name = 'id_index'"),
              "1");
    for (const char* t : {"friendsTable", "dailySalesTable", "couponTable"})
        EXPECT_EQ(raw.one(std::string("SELECT COUNT(*) FROM ") + t), "0") << t;
    // Seventeen starting items, all in use, in seed order.
    auto items = raw.rows("SELECT itemId, type, inUse FROM itemTable ORDER BY rowid");
    // The size is asserted, not just expected, because the checks after it index into the vector
    // and would read past the end of a shorter one.
    ASSERT_EQ(items.size(), 17u);
    EXPECT_EQ(items.front(), "soda_1|soda|1");
    EXPECT_EQ(items[12], "ingredient_4|ingredient|1");
    EXPECT_EQ(items.back(), "customertable_1|customertable|1");
    EXPECT_EQ(raw.one("SELECT COUNT(*) FROM itemTable WHERE inUse = 1"), "17");
}

// Runs the upgrade on a file without sales and on one with two days. The started flag is derived
// from the sales rows: with 0 days the game counts as not started and the day is 1, with 2 days it
// is started and the day is 3.
TEST(Save, Version0FilesGainColumnsAndStartedFlagOnlyWithDays) {
    for (int days : {0, 2}) {
        TempDir dir;
        writeVersion0File(dir.db(), days);
        {
            dbManager db(dir.path, 4000);
            // 1234 comes from the old record; the 4000 passed to the constructor applies only when
            // there is no record yet.
            EXPECT_EQ(db.getTotalCash(), 1234) << days;
            EXPECT_EQ(db.isGameStarted(), days > 0) << days;
            EXPECT_EQ(db.getDay(), days + 1);
            auto f = db.getFriendData("7");
            ASSERT_TRUE(f);
            EXPECT_EQ(f->name, "Old Friend");
            EXPECT_FALSE(f->firstName); // the new columns are empty on old rows
            // Existing tables are never reseeded.
            EXPECT_EQ(db.getAllItems().size(), 1u);
        }
        RawDb raw(dir.db());
        EXPECT_EQ(raw.one("PRAGMA user_version"), "3");
        // Four original columns plus firstName and lastName.
        EXPECT_EQ(raw.one("SELECT COUNT(*) FROM pragma_table_info('friendsTable')"), "6");
    }
}

// A migration step must not run twice: SQLite refuses to add a column that already exists. The
// recorded version number is what tells the manager where to go on.
TEST(Save, InterruptedMigrationResumesAtTheFirstUnrecordedStep) {
    // Step 1 was recorded (columns added, version 1) but the start died before step 2.
    TempDir dir;
    writeVersion0File(dir.db(), 3);
    {
        RawDb raw(dir.db());
        raw.exec("ALTER TABLE friendsTable ADD COLUMN firstName");
        raw.exec("ALTER TABLE friendsTable ADD COLUMN lastName");
        raw.exec("PRAGMA user_version = 1");
    }
    // Set up before the manager is built, since the migration writes its log lines during
    // construction.
    LogCapture log;
    {
        dbManager db(dir.path, 4000);
        // The file has three days of sales, so the flag shows that the step after the recorded one
        // did run.
        EXPECT_TRUE(db.isGameStarted());
    }
    // Had step 1 been repeated, its log line would appear here.
    EXPECT_FALSE(log.contains("add column"));
    RawDb raw(dir.db());
    EXPECT_EQ(raw.one("PRAGMA user_version"), "3");
    EXPECT_EQ(raw.one("SELECT COUNT(*) FROM pragma_table_info('friendsTable')"), "6");
}

// A store transaction's id lands with its credit or not at all, on files of every age, and stays
// through a new game (a store reporting it again must never pay it twice).
TEST(Save, StoreTransactionIdsLandWithTheirCredit) {
    TempDir dir;
    writeVersion0File(dir.db(), 1);
    {
        dbManager db(dir.path, 4000);
        EXPECT_FALSE(db.isTransactionCredited("t1"));
        {
            // The transaction lives in its own block so that it has ended before the checks that
            // follow.
            dbManager::Transaction t(db);
            db.addCash(200000);
            db.setAdRemoved();
            db.recordTransaction("t1", "com.example.cash3", 200000);
            EXPECT_TRUE(t.commit());
        }
        EXPECT_TRUE(db.isTransactionCredited("t1"));
        {
            dbManager::Transaction t(db); // the same id again: nothing of it may land
            db.addCash(200000);
            // transactionId is the table's primary key, so a second row with the same id is
            // refused.
            EXPECT_FALSE(db.recordTransaction("t1", "com.example.cash3", 200000));
            // One failed step makes the whole commit fail, which also takes back the addCash that
            // had succeeded just before it. The balance therefore stays at 1234 + 200000 = 201234,
            // not 401234.
            EXPECT_FALSE(t.commit());
        }
        EXPECT_EQ(db.getTotalCash(), 1234 + 200000);
        db.resetGame();
        EXPECT_TRUE(db.isTransactionCredited("t1"));
    }
    RawDb raw(dir.db());
    EXPECT_EQ(raw.one("PRAGMA user_version"), "3");
    // Exactly one row is left: the refused repeat added nothing and the new game did not clear the
    // table.
    EXPECT_EQ(raw.rows("SELECT transactionId, productId, value FROM purchaseTable"),
              (std::vector<std::string>{"t1|com.example.cash3|200000"}));
}

TEST(Save, SecondStartKeepsPurchasesAndChanges) {
    TempDir dir;
    {
        dbManager db(dir.path, 4000);
        // A bought item arrives owned but not in use, so it raises the item count from 17 to 18
        // without showing up among the ingredients in use.
        db.addItem("ingredient_1", "ingredient");
        db.setUseItem("ingredient_4", false);
        db.addCash(-500);
        db.insertDailySales(321);
    }
    dbManager db(dir.path, 4000);
    EXPECT_EQ(db.getAllItems().size(), 18u);
    // The seed equips ingredient_10 and ingredient_4. The second was switched off and ingredient_1
    // was never switched on, which leaves one.
    EXPECT_EQ(ids(db.getInUseIngredients()), (std::vector<std::string>{"ingredient_10"}));
    EXPECT_EQ(db.getTotalCash(), 3500);
    EXPECT_EQ(db.getDay(), 2);
    EXPECT_FALSE(db.isGameStarted()); // already at version 3: the migration does not run again
}

TEST(Save, SettingsDefaultsAndOddValues) {
    TempDir dir;
    dbManager db(dir.path, 4000);
    EXPECT_TRUE(db.isSoundOn());
    EXPECT_TRUE(db.isMusicOn());
    EXPECT_FALSE(db.isAdRemoved());
    EXPECT_FALSE(db.isFacebookLiked());
    EXPECT_FALSE(db.getEnterTime());
    EXPECT_FALSE(db.getUserLanguage());
    EXPECT_FALSE(db.getLastRun());
    EXPECT_TRUE(db.getPreviousRewards().empty());
    EXPECT_EQ(db.getRewardDay(), 0);

    // The order matters: with sound already off, an unknown word that was treated as "on" would
    // show. Sound ignores unknown words, while music takes them as off.
    db.setSound("off");
    db.setSound("maybe"); // unknown: unchanged
    EXPECT_FALSE(db.isSoundOn());
    db.setSound("on");
    EXPECT_TRUE(db.isSoundOn());
    db.setMusic("loud"); // anything but "on" turns music off
    EXPECT_FALSE(db.isMusicOn());
    db.setMusic("on");
    EXPECT_TRUE(db.isMusicOn());
    db.setSound("off");

    db.incrementEnter();
    db.incrementEnter();
    EXPECT_EQ(db.getEnterTime(), 2);
    // Entering and running are counted separately; two enters leave the run count at 0.
    EXPECT_EQ(db.getAppRunCount(), 0);
    db.incrementAppRunCount();
    db.addTotalEarning(70);
    db.addTotalEarning(-20);
    db.setLastRun({2026, 12, 22});
    db.saveRewards(nlohmann::json::array({{{"day", 1}, {"amount", 500}}}));

    // The first manager is still open, so these values can only come from what it wrote at the
    // time of each change, not from a final write on closing.
    dbManager again(dir.path, 4000);
    EXPECT_FALSE(again.isSoundOn());
    EXPECT_TRUE(again.isMusicOn());
    EXPECT_EQ(again.getAppRunCount(), 1);
    EXPECT_EQ(again.getTotalEarning(), 50);
    EXPECT_EQ(again.getLastRun(), (grubbly::DateRecord{2026, 12, 22}));
    EXPECT_EQ(again.getPreviousRewards().size(), 1u);
    // The date sits in the record as a string that itself holds JSON, not as a nested object, so
    // it is read as a string. Its keys come out in alphabetical order, which puts day before month
    // and year.
    EXPECT_EQ(again.settings()["lastRun"].get<std::string>(), R"({"day":22,"month":12,"year":2026})");
}

TEST(Save, TutorialRanWritesOnlyWhenItAppends) {
    TempDir dir;
    dbManager db(dir.path, 4000);
    db.setTutorialRan(3);
    EXPECT_TRUE(db.isTutorialRan(3));
    EXPECT_FALSE(db.isTutorialRan(4));
    // Scribble on the row behind the manager's back: a second write would overwrite it.
    RawDb raw(dir.db());
    raw.exec("UPDATE settingsTable SET settings = '{\"marker\":1}' WHERE id = 1");
    // Tutorial 3 is already in the list, so nothing is appended and nothing written, and the
    // marker survives.
    db.setTutorialRan(3);
    EXPECT_EQ(raw.one("SELECT settings FROM settingsTable"), "{\"marker\":1}");
    db.setTutorialRan(5);
    // The write puts down the whole record from memory, not a change to the stored row. That is
    // why 3 is back beside 5 although the marker row had lost it.
    EXPECT_NE(raw.one("SELECT settings FROM settingsTable").find("\"tutorials\":[3,5]"), std::string::npos);
}

TEST(Save, PostRewardOncePerDayAndNetwork) {
    TempDir dir;
    std::time_t now = localTime(2026, 3, 10, 9, 0);
    std::vector<std::string> toasts;
    // Both lambdas hold references: assigning to now moves the manager's clock, and toasts
    // collects the messages it shows.
    dbManager db(
        dir.path, 4000, [&] { return now; }, [&](const std::string& t) { toasts.push_back(t); });

    db.setPost("facebook");
    EXPECT_EQ(db.getTotalCash(), 5000);
    now = localTime(2026, 3, 10, 23, 59);
    db.setPost("facebook"); // same calendar day
    EXPECT_EQ(db.getTotalCash(), 5000);
    db.setPost("twitter"); // other network pays separately
    EXPECT_EQ(db.getTotalCash(), 6000);
    // An unknown network pays nothing and shows no toast.
    db.setPost("myspace");
    EXPECT_EQ(db.getTotalCash(), 6000);
    // Only two minutes after the last try, but a new calendar day. The rule compares local dates
    // and does not wait for 24 hours to pass.
    now = localTime(2026, 3, 11, 0, 1);
    db.setPost("facebook");
    EXPECT_EQ(db.getTotalCash(), 7000);
    // Three payments, three messages: facebook and twitter on the first day, facebook on the
    // second. The refused posts add none.
    EXPECT_EQ(toasts, (std::vector<std::string>(3, "You are rewarded G$1,000!")));
    // The stamp is noon of the day of the post, not the moment itself, which was 00:01.
    EXPECT_EQ(db.settings()["fbPost"].get<long long>(), localTime(2026, 3, 11, 12, 0));

    // The stamp survives a restart; a reset writes false and pays again.
    dbManager again(dir.path, 4000, [&] { return now; });
    again.setPost("facebook");
    EXPECT_EQ(again.getTotalCash(), 7000);
    again.resetGame();
    again.setPost("facebook");
    // The reset puts cash back to 4000 and clears the stamp, so the same day pays 1000 once more.
    EXPECT_EQ(again.getTotalCash(), 5000);
}

// The browser writes its in-memory folder through on this hook, so every committed change must
// reach it, a multi-statement step only once, and reads not at all.
TEST(Save, CommitHookHearsEachCommittedChangeOnce) {
    TempDir dir;
    dbManager db(dir.path, 4000);
    int commits = 0;
    db.setCommitHook([&] { ++commits; });
    db.addCash(10);
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(db.getTotalCash(), 4010);
    (void)db.getAllItems();
    (void)db.getDay();
    EXPECT_EQ(commits, 1);
    // Two rows, one commit: the count goes from 1 to 2, not to 3.
    db.insertFriends({{"1", "Ann", std::nullopt, std::nullopt, std::nullopt},
                      {"2", "Bo", std::nullopt, std::nullopt, std::nullopt}});
    EXPECT_EQ(commits, 2);
    db.resetGame();
    EXPECT_EQ(commits, 3);
    // An empty function detaches the hook, and later changes go through without it.
    db.setCommitHook({});
    db.addCash(1);
    EXPECT_EQ(commits, 3);
}

TEST(Save, ResetRestoresStartKeepsEverythingElse) {
    TempDir dir;
    dbManager db(dir.path, 4000);
    // Everything up to the reset moves the save away from its starting state, so that each check
    // afterwards could fail if its part were left out.
    db.addItem("operationtime_1", "operationtime");
    db.setUseItem("operationtime_1", true);
    db.addItem("patty_2", "patty");
    db.setUseItem("patty_1", false);
    db.addCash(90000);
    db.addTotalEarning(90000);
    db.setTutorialRan(1);
    db.setUserLanguage("ja");
    db.setGameStarted(true);
    db.insertFriends({{"1", "Ann", std::nullopt, std::nullopt, std::nullopt}});
    db.increaseSpending("1", 77);
    db.insertDailySales(10);
    db.insertDailySales(20);

    db.resetGame();
    EXPECT_EQ(db.getTotalCash(), 4000);
    EXPECT_EQ(db.getDay(), 1);
    EXPECT_FALSE(db.isTutorialRan(1));
    EXPECT_EQ(db.getPurchasedOperationTime(), 0);
    auto items = db.getInUseItems();
    // Both counts must be 17: the bought items are gone, and patty_1, which had been switched off,
    // is in use again.
    EXPECT_EQ(items.size(), 17u);
    EXPECT_EQ(db.getAllItems().size(), 17u);
    // Survivors.
    EXPECT_EQ(db.getTotalEarning(), 90000);
    EXPECT_EQ(db.getUserLanguage(), "ja");
    EXPECT_TRUE(db.isGameStarted());
    EXPECT_TRUE(db.isFacebookLogin());
    EXPECT_EQ(db.getFriendData("1")->spending, 77);
    // The reset writes an explicit false here; the key is not simply removed.
    EXPECT_EQ(db.settings()["fbLike"], false);
    // Days are numbered from 1 again.
    db.insertDailySales(5);
    // The two earlier days were deleted, and the numbering restarts with them: the new sale is day
    // 1 and not day 3.
    EXPECT_EQ(db.getTopDaysSales(5).front().day, 1);
}

TEST(Save, ItemListsOrderAndFlags) {
    TempDir dir;
    LogCapture log;
    dbManager db(dir.path, 4000);
    EXPECT_EQ(ids(db.getItemsByType("ingredient")),
              (std::vector<std::string>{"ingredient_10", "ingredient_4"}));
    db.addItem("ingredient_4", "ingredient"); // owned and equipped -> still owned, not equipped
    EXPECT_TRUE(log.contains("Success add item 0"));
    // Adding an owned item again replaces its row with one not in use, so the count of ingredients
    // stays at 2 while only one remains equipped.
    EXPECT_EQ(ids(db.getItemsByType("ingredient", true)), (std::vector<std::string>{"ingredient_10"}));
    EXPECT_EQ(db.getItemsByType("ingredient").size(), 2u);
    db.setUseItem("nothing_9", true); // no row: nothing happens
    EXPECT_EQ(db.getAllItems().size(), 17u);

    db.addItem("sundae_2", "sundae");
    db.setUseItem("sundae_2", true);
    db.addItem("fries_2", "fries");
    db.setUseItem("fries_2", true);
    std::vector<std::string> sides;
    for (const auto& s : db.getAllSides())
        sides.push_back(s.itemId + ":" + std::to_string(s.inUse));
    // Sides come grouped as soda, fries, sundae whatever the order of purchase: sundae_2 was added
    // before fries_2 but is listed after it.
    EXPECT_EQ(sides, (std::vector<std::string>{"soda_1:1", "fries_1:1", "fries_2:1", "sundae_2:1"}));
    for (int i = 1; i <= 3; ++i)
        db.addItem("operationtime_" + std::to_string(i), "operationtime");
    db.setUseItem("operationtime_2", true);
    db.setUseItem("operationtime_3", true);
    // Three are owned but only two are in use, and the ones in use are what counts.
    EXPECT_EQ(db.getPurchasedOperationTime(), 2);
}

TEST(Save, DaysAndTopSales) {
    TempDir dir;
    LogCapture log;
    dbManager db(dir.path, 4000);
    EXPECT_TRUE(db.getTopDaysSales(5).empty());
    for (long long s : {100, 250, 75})
        db.insertDailySales(s);
    EXPECT_TRUE(log.contains("insert daily sales: 0"));
    EXPECT_EQ(db.getDay(), 4);
    auto top = db.getTopDaysSales(5);
    ASSERT_EQ(top.size(), 3u);
    // "Top" means the latest days, not the best ones: day 3 with 75 comes before day 2 with 250.
    EXPECT_EQ(top[0].day, 3);
    EXPECT_EQ(top[0].sales, 75);
    EXPECT_EQ(top[2].day, 1);
    EXPECT_EQ(db.getTopDaysSales(2).size(), 2u);
    EXPECT_TRUE(db.getTopDaysSales(0).empty());
}

TEST(Save, FriendsUpsertRandomAndLogout) {
    TempDir dir;
    LogCapture log;
    dbManager db(dir.path, 4000);
    // Every friend a pick can reach, choosing each index in turn (and one past the end).
    auto reachable = [&db] {
        std::set<std::string> ids;
        // The chooser is given n and returns k % (n + 1), so with two friends it yields 0, 1 and
        // 2, where 2 is out of range. The added 1 also keeps the modulus from being zero when
        // there are no friends.
        for (std::size_t k = 0; k < 8; ++k)
            if (auto f = db.getRandomFriend([k](std::size_t n) { return k % (n + 1); })) ids.insert(f->id);
        return ids;
    };
    EXPECT_TRUE(reachable().empty());
    db.insertFriends({{"10", "Bo O'Neil", std::nullopt, "Bo", std::nullopt},
                      {"11", "Cy \"Ace\" Lee", "01/02/1990", "Cy", "Lee"}});
    EXPECT_TRUE(db.isFacebookLogin());
    auto bo = db.getFriendData("10");
    ASSERT_TRUE(bo);
    EXPECT_EQ(bo->name, "Bo O'Neil");
    // A missing birthday is stored as the text NULL, whereas a missing last name becomes an empty
    // string.
    EXPECT_EQ(bo->birthday, "NULL");
    EXPECT_EQ(bo->lastName, "");
    EXPECT_EQ(db.getFriendData("11")->name, "Cy \"Ace\" Lee");
    db.increaseSpending("10", 40);
    db.increaseSpending("10", 2);
    db.increaseSpending("99", 5); // unknown id: nothing
    EXPECT_EQ(db.getFriendData("10")->spending, 42);
    // Importing a friend again starts its spending over with the new names.
    db.insertFriends({{"10", "Bo Nell", std::nullopt, "Bo", "Nell"}});
    bo = db.getFriendData("10");
    EXPECT_EQ(bo->spending, 0);
    EXPECT_EQ(bo->lastName, "Nell");
    EXPECT_TRUE(db.getFriendData("11"));                         // not in the new list: kept
    EXPECT_EQ(reachable(), (std::set<std::string>{"10", "11"})); // the replaced row too

    db.logout();
    EXPECT_TRUE(db.isEmpty());
    EXPECT_FALSE(db.isFacebookLogin());
    EXPECT_TRUE(log.contains("Delete all friends status: 0"));
    EXPECT_TRUE(reachable().empty());
    db.insertFriends({{"12", "Di", std::nullopt, std::nullopt, std::nullopt}});
    // Only the new friend can be picked; the rows deleted by the logout leave no gap that a pick
    // could land on.
    EXPECT_EQ(reachable(), std::set<std::string>{"12"});
}

// Signing out forgets who the player was with the friends; the sign-in reward is paid once per
// save, new game included, and a save from before its flag counts as paid when it shows a sign-in.
TEST(Save, SignOutForgetsTheOwnProfileAndTheSignInRewardIsPaidOncePerSave) {
    struct Case {
        const char* what;
        const char* settings; // as an older version left the record
        bool paysFirst;
    } cases[] = {
        {"a fresh save", R"({"totalCash":4000})", true},
        {"signed in before the flag", R"({"totalCash":4000,"facebookLogin":true})", false},
        {"signed out before the flag, own id kept", R"({"totalCash":4000,"ownId":"100001"})", false},
        {"the flag says not yet", R"({"totalCash":4000,"ownId":"100001","loginRewarded":false})", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        { dbManager make(dir.path, 4000); }
        // The record is changed between two managers because settings are read when a manager
        // starts. The one built next sees this text as if an older version had left it.
        RawDb(dir.db()).exec(std::string("UPDATE settingsTable SET settings = '") + c.settings + "'");
        dbManager db(dir.path, 4000);
        // Two full rounds of signing in and out: the first pays where the case says so, the second
        // must not pay in any case.
        for (int round = 0; round < 2; ++round) {
            if (db.isFacebookLogin()) {
                // This removes the very sign-in that proves an old save was already paid, so the
                // paid state has to outlast the logout.
                ASSERT_TRUE(db.logout());
            }
            db.insertOwnInfo("100001", "Pat Player", "x");
            db.insertFriends({{"10", "Bo", std::nullopt, std::nullopt, std::nullopt}});
            EXPECT_EQ(db.claimLoginReward(), round == 0 && c.paysFirst) << round;
            EXPECT_FALSE(db.claimLoginReward());
            ASSERT_TRUE(db.logout());
            EXPECT_FALSE(db.isFacebookLogin());
            EXPECT_TRUE(db.isEmpty());
            // The keys must be gone altogether, not left behind with empty values.
            for (const char* key : {"ownId", "ownName", "ownGender"})
                EXPECT_FALSE(db.settings().contains(key)) << key;
        }
        ASSERT_TRUE(db.resetGame());
        EXPECT_FALSE(db.claimLoginReward());
        dbManager again(dir.path, 4000);
        EXPECT_TRUE(again.isLoginRewarded());
    }
}

TEST(Save, AwkwardTextRoundTripsUnchanged) {
    TempDir dir;
    // The explicit length of 10 keeps the text after the embedded zero byte; built from the
    // literal alone, the string would end at "nul".
    const std::vector<std::string> texts = {"O'Brien; DROP TABLE itemTable;--",
                                            "100% \"real\" %s %d",
                                            std::string("nul\0inside", 10),
                                            "日本語テキスト",
                                            "emoji 🍔 and ü",
                                            "back\\slash"};
    {
        dbManager db(dir.path, 4000);
        for (size_t i = 0; i < texts.size(); ++i) {
            // The text goes into the id too, so lookups by key are tested with it as well as
            // stored values.
            db.insertFriendRow("id" + texts[i], texts[i], texts[i], texts[i], texts[i]);
            db.addItem("x_" + texts[i], texts[i]);
        }
        db.insertOwnInfo(texts[0], texts[2], std::nullopt);
        db.setUserLanguage(texts[3]);
    }
    dbManager db(dir.path, 4000);
    for (const auto& t : texts) {
        auto f = db.getFriendData("id" + t);
        ASSERT_TRUE(f) << t;
        EXPECT_EQ(f->name, t);
        EXPECT_EQ(f->birthday, t);
        EXPECT_EQ(f->lastName, t);
        auto rows = db.getItemsByType(t);
        ASSERT_EQ(rows.size(), 1u) << t;
        EXPECT_EQ(rows[0].itemId, "x_" + t);
    }
    EXPECT_EQ(db.settings()["ownId"], texts[0]);
    EXPECT_EQ(db.settings()["ownName"], texts[2]);
    EXPECT_FALSE(db.settings().contains("ownGender")); // not supplied: stays absent
    EXPECT_EQ(db.getUserLanguage(), texts[3]);
    // The two seeded ingredients are still there, so the DROP TABLE in the first text was stored
    // as data and not run.
    EXPECT_EQ(db.getAllIngredients().size(), 2u);
}

TEST(Save, DamagedFilesAreKeptAsideAndAFreshSaveStarts) {
    struct Case {
        const char* what;
        // Runs on the closed save file, after a first manager has created it and put its cash at
        // 4001.
        std::function<void(const std::filesystem::path&)> damage;
    };
    const std::vector<Case> cases = {
        {"not a database",
         [](const std::filesystem::path& p) {
             std::ofstream(p) << "this is not sqlite at all, just text......";
         }},
        {"settings row not JSON",
         [](const std::filesystem::path& p) {
             RawDb raw(p);
             raw.exec("UPDATE settingsTable SET settings = '{broken' WHERE id = 1");
         }},
        {"settings row not an object",
         [](const std::filesystem::path& p) {
             RawDb raw(p);
             // This is valid JSON, so parsing succeeds; it is the check for an object that has to
             // reject it.
             raw.exec("UPDATE settingsTable SET settings = '[1,2]' WHERE id = 1");
         }},
        {"page damage",
         [](const std::filesystem::path& p) {
             RawDb raw(p);
             // Leaving write-ahead logging folds the log into the main file, so the pages written
             // next really are in the file that gets scrambled.
             raw.exec("PRAGMA journal_mode=DELETE");
             raw.exec("CREATE TABLE filler (x)");
             for (int i = 0; i < 200; ++i)
                 raw.exec("INSERT INTO filler VALUES (randomblob(200))");
             // The connection is closed before the file is overwritten beneath it, and the pointer
             // is cleared so that the closed handle is not used again.
             sqlite3_close(raw.db);
             raw.db = nullptr;
             // Scramble the middle of the file, past the header and schema page.
             std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
             // Overwrites bytes 12288 to 28671. The filler rows hold 200 x 200 = 40000 random
             // bytes, so the file is long enough for this to hit pages in use.
             f.seekp(4096 * 3);
             for (int i = 0; i < 4096 * 4; ++i)
                 f.put(static_cast<char>(i * 37));
         }},
    };
    for (const auto& c : cases) {
        TempDir dir;
        {
            dbManager db(dir.path, 4000);
            db.addCash(1);
        }
        c.damage(dir.db());
        const auto before = std::filesystem::file_size(dir.db());
        LogCapture log;
        dbManager db(dir.path, 4000);
        ASSERT_TRUE(db.movedAside()) << c.what;
        EXPECT_TRUE(std::filesystem::exists(*db.movedAside())) << c.what;
        // The same size as before shows that the damaged file was kept whole, not cut short or
        // rewritten.
        EXPECT_EQ(std::filesystem::file_size(*db.movedAside()), before) << c.what;
        EXPECT_TRUE(log.contains("kept as")) << c.what;
        // 4000 and not 4001: nothing was carried over from the damaged save.
        EXPECT_EQ(db.getTotalCash(), 4000) << c.what;
        EXPECT_EQ(db.getAllItems().size(), 17u) << c.what;
        db.addCash(5);
        // The replacement must be an ordinary save: it opens without being moved aside and has
        // kept the 5 added to it.
        dbManager again(dir.path, 4000);
        EXPECT_FALSE(again.movedAside()) << c.what;
        EXPECT_EQ(again.getTotalCash(), 4005) << c.what;
    }
}

TEST(Save, UnwritableFolderStillGivesAPlayableSave) {
    TempDir dir;
    // No folder can be created beneath a regular file, whatever rights the user has, so this fails
    // even when the tests run as root.
    const auto blocker = dir.path / "file";
    std::ofstream(blocker) << "x"; // a file where the folder should be
    LogCapture log;
    dbManager db(blocker / "docs", 4000);
    EXPECT_EQ(db.getTotalCash(), 4000);
    db.addCash(10);
    EXPECT_EQ(db.getTotalCash(), 4010);
    EXPECT_EQ(db.getInUseItems().size(), 17u);
    EXPECT_TRUE(log.contains("progress will not be kept"));
}

TEST(Save, CloseLogsOnceAndLaterCallsAreHarmless) {
    TempDir dir;
    LogCapture log;
    dbManager db(dir.path, 4000);
    db.close();
    db.close();
    int closed = 0;
    // rfind with position 0 matches only at the start of the text, and the comparison adds 1 or 0
    // to the count.
    for (const auto& l : log.lines)
        closed += l.rfind("DB CLOSED", 0) == 0;
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(db.isOpen());
    db.addCash(5); // memory only now
    EXPECT_EQ(db.getTotalCash(), 4005);
    // Items and days are read from the database, so once it is closed they fall back to an empty
    // list and day 1, while cash still works from memory.
    EXPECT_TRUE(db.getAllItems().empty());
    EXPECT_EQ(db.getDay(), 1);
    db.insertFriendRow("1", "Ann O'Hara", std::nullopt, std::nullopt, std::nullopt);
    // The failed insert is reported with the name as it was given, apostrophe included.
    EXPECT_TRUE(log.contains("Failed insert Ann O'Hara"));
}
