#pragma once
// The save: one SQLite file "data.db" in the documents folder, open for the whole run.
// Every change is committed before the call returns; nothing here throws to the caller.
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

struct sqlite3;

namespace grubbly {

// One owned item as callers see it.
struct ItemRow {
    std::string itemId;
    std::string type;
    bool inUse = false;
};

// All four columns of an owned item, as stored (only getAllSides returns these).
struct StoredItemRow {
    std::string itemId;
    std::string type;
    long long inUse = 0;
    std::optional<std::string> upgradeDT;
};

// A friend as the social network hands it over; missing fields stay empty optionals.
struct FriendRecord {
    std::string id;
    std::string name;
    std::optional<std::string> birthday;
    std::optional<std::string> firstName;
    std::optional<std::string> lastName;
};

// A stored friend. getRandomFriend leaves firstName/lastName empty.
struct FriendRow {
    std::string id;
    std::optional<std::string> name;
    std::optional<std::string> birthday;
    long long spending = 0;
    std::optional<std::string> firstName;
    std::optional<std::string> lastName;
};

struct DaySales {
    long long day = 0;
    long long sales = 0;
};

// A calendar date of the device's local clock.
struct DateRecord {
    int year = 0;
    int month = 0;
    int day = 0;
    bool operator==(const DateRecord&) const = default;
};

// How the save reaches its file. The defaults are what the game uses; tests shorten the waits and
// put a fault-injecting SQLite VFS underneath.
struct SaveOptions {
    int busyTimeoutMs = 100; // one statement waits this long for another process's lock
    int openAttempts = 3;    // tries on a passing error at start before playing on a memory-only save
    int writeAttempts = 3;   // tries of a write that met a lock outside a transaction
    int retryPauseMs = 50;   // between those tries
    std::string vfs;         // SQLite VFS name; empty = the default one
};

class dbManager {
  public:
    using Clock = std::function<std::time_t()>;
    using ToastHook = std::function<void(const std::string&)>;

    static constexpr const char* fileName = "data.db";
    static constexpr int schemaVersion = 3;
    // Translation keys handed to the save-problem hook.
    static constexpr const char* saveFailedKey = "savefailed";  // a change could not be written
    static constexpr const char* memoryOnlyKey = "savenotkept"; // this run is not kept at all

    // Opens (or creates) <documentsDir>/data.db. A damaged file is kept aside and a fresh save is
    // started; a file that is only unreachable for now (full disk, locked) is left untouched and
    // the run plays on a save in memory. Construction never fails towards the caller.
    dbManager(std::filesystem::path documentsDir, long long initialMoney, Clock clock = {},
              ToastHook toast = {});
    dbManager(std::filesystem::path documentsDir, long long initialMoney, SaveOptions options,
              Clock clock = {}, ToastHook toast = {});
    ~dbManager();
    dbManager(const dbManager&) = delete;
    dbManager& operator=(const dbManager&) = delete;

    // App exit: logs "DB CLOSED" and closes the connection when it is open.
    void close();
    bool isOpen() const { return db_ != nullptr; }
    const std::filesystem::path& path() const { return path_; }
    // Where a damaged file was moved on this start, if one was.
    const std::optional<std::filesystem::path>& movedAside() const { return movedAside_; }
    // True when the file could not be used this run: nothing written now outlives the process.
    bool isMemoryOnly() const { return memoryOnly_; }

    void setToastHook(ToastHook toast) { toast_ = std::move(toast); }
    // Told, by translation key, what the player must hear about the save: saveFailedKey once for
    // a run of failed writes (again after a write has gone through), memoryOnlyKey once per run.
    // A notice from before the hook was set is delivered when it is set.
    void setSaveProblemHook(ToastHook hook);
    // Told of every committed transaction, as it commits (before it reaches the file): it may
    // only note that the save changed, never touch the save itself.
    void setCommitHook(std::function<void()> onCommit);
    void setClock(Clock clock);

    // The in-memory settings record (authoritative during the run).
    const nlohmann::json& settings() const { return settings_; }

    // Changes that must land together. The outermost scope opens one SQLite transaction and
    // commits it once; nested scopes (and operations that group their own statements, such as
    // resetGame) join it. Any failed write inside, a scope left without commit() or fail() makes
    // the whole thing roll back, the in-memory settings record included, and commit() of the
    // outermost scope report false. Not copyable; destroying an uncommitted scope rolls back.
    class Transaction {
      public:
        explicit Transaction(dbManager& db);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        // Outermost: commits (or rolls back if anything failed) and says which. Nested: hands its
        // part to the enclosing scope and says whether everything so far went through.
        bool commit();
        // Marks the whole transaction failed; it rolls back when the outermost scope ends.
        void fail();
        bool ok() const;

      private:
        dbManager* db_;
        bool done_ = false;
        bool result_ = false;
    };
    // Runs body inside a Transaction; body returning false (or throwing) rolls everything back.
    // True only when everything was committed.
    bool transaction(const std::function<bool()>& body);
    bool inTransaction() const { return txDepth_ > 0; }
    // What must wait until a change is really in the file (a log line that says it worked, a
    // flag shown to the player): call after a write that went through. Outside a transaction fn
    // runs at once with true; inside one it runs when the outermost scope ends, with whether the
    // transaction committed.
    void whenSettled(std::function<void(bool committed)> fn);

    // --- settings record ---
    // Every operation that writes returns true once the change is in the file (or, inside a
    // transaction, in the transaction). On false the change stays in the in-memory record, which
    // the next write rewrites in full, except that a rolled-back transaction restores it.
    bool saveSettings();
    long long getTotalCash() const;
    bool saveTotalCash(long long amount);
    bool addCash(long long amount); // saturates at +-kMaxMoney
    bool addTotalEarning(long long amount);
    long long getTotalEarning() const;
    std::optional<DateRecord> getLastRun() const;
    bool setLastRun(const DateRecord& date);
    long long getRewardDay() const;
    bool setRewardDay(long long day);
    nlohmann::json getPreviousRewards() const; // always an array of well-formed reward records
    bool saveRewards(const nlohmann::json& list);
    bool insertOwnInfo(const std::optional<std::string>& id, const std::optional<std::string>& name,
                       const std::optional<std::string>& gender);
    bool isFacebookLogin() const;
    // "facebook" or "twitter": pays G$1,000 once per local calendar day and network. False when
    // nothing was paid or the payment could not be written.
    bool setPost(std::string_view platform);
    bool isFacebookLiked() const;
    bool isTwitterLiked() const;
    bool setFacebookLiked();
    bool setTwitterLiked();
    bool isTutorialRan(long long prompt) const;
    bool setTutorialRan(long long prompt);
    std::optional<long long> getEnterTime() const;
    bool incrementEnter();
    bool setEnterCount(long long count);
    bool isAdRemoved() const;
    bool setAdRemoved();
    bool isSoundOn() const;
    bool isMusicOn() const;
    bool setSound(std::string_view value);
    bool setMusic(std::string_view value);
    // The desktop window's full screen, as the player last left it (absent: windowed).
    bool isFullScreen() const;
    bool setFullScreen(bool on);
    std::optional<std::string> getUserLanguage() const;
    bool setUserLanguage(const std::string& language);
    bool isGameStarted() const;
    bool setGameStarted(bool started);
    bool incrementAppRunCount();
    long long getAppRunCount();
    bool resetGame();

    // Day stamp used by setPost: 12:00 local time of today's local date, in epoch seconds.
    std::time_t todayStamp() const;

    // --- owned items ---
    bool addItem(const std::string& itemId, const std::string& type, bool unused = false);
    bool setUseItem(const std::string& itemId, bool inUse);
    std::vector<ItemRow> getItemsByType(const std::string& type, bool inUseOnly = false) const;
    std::vector<ItemRow> getAllIngredients() const;
    std::vector<ItemRow> getAllPatties() const;
    std::vector<ItemRow> getAllCondiments() const;
    std::vector<ItemRow> getInUseIngredients() const;
    std::vector<ItemRow> getInUsePatties() const;
    std::vector<ItemRow> getInUseItems() const;
    std::vector<ItemRow> getAllItems() const;
    // Whether the row of itemId is there with this type: one look-up by the key, however many rows.
    bool ownsItem(const std::string& itemId, const std::string& type) const;
    std::vector<StoredItemRow> getAllSides() const;
    long long getPurchasedOperationTime() const;

    // --- friends ---
    bool insertFriends(const std::vector<FriendRecord>& friends);
    bool insertFriendRow(const std::string& id, const std::string& name,
                         const std::optional<std::string>& birthday,
                         const std::optional<std::string>& firstName,
                         const std::optional<std::string>& lastName);
    std::optional<FriendRow> getFriendData(const std::string& id) const;
    // One friend, chosen by pick(n), which answers an index below n (the game's seeded random).
    std::optional<FriendRow> getRandomFriend(const std::function<std::size_t(std::size_t)>& pick) const;
    bool isEmpty() const;
    bool increaseSpending(const std::string& id, long long amount);
    std::vector<std::string> getFriendIds() const;
    // Signed out: the flag false, every friend gone and the own id, name and gender forgotten, in
    // one transaction (the caller's, when it has one open).
    bool logout();
    // The sign-in reward is paid once per save (loginRewarded, kept through a new game). A save
    // from before the flag counts as paid when it is signed in or has an own id: it has been.
    bool isLoginRewarded() const;
    // Marks it paid; false when it was already (or the save cannot take it). Call it in the
    // transaction that pays.
    bool claimLoginReward();

    // --- store transactions ---
    // The app store's transactions whose money is in the save (purchaseTable, from schema
    // version 3): a transaction reported again is recognised by its id and never paid twice.
    // Record it in the same transaction as the credit, so both land or neither does.
    bool isTransactionCredited(const std::string& transactionId) const;
    bool recordTransaction(const std::string& transactionId, const std::string& productId, long long value);

    // --- days and sales ---
    long long getDay() const; // 1..kMaxDay
    bool insertDailySales(long long sales);
    std::vector<DaySales> getTopDaysSales(long long count) const;

    // The seventeen items every new save (and every reset) starts with, in seed order.
    static const std::vector<std::pair<std::string, std::string>>& startingItems();

  private:
    enum class Opened { Ok, Damaged, Unreachable };
    Opened tryOpen(std::string& why, bool found);
    int connect(std::string& what);
    bool rereadFile();
    bool protocolSeen() const;
    bool renewConnection();
    void fallBackToMemory(const std::string& why);
    std::string fingerprint() const;
    Opened classify(int rc, const std::string& what, std::string& why) const;
    void closeDb();
    void moveAside(const std::string& why);
    void playInMemory(const std::string& why, bool copyFile);
    bool copyFrom(const std::string& name, int flags);
    int ensureTables();
    bool ensureTable(const char* name, const char* createSql, int& rc);
    enum class Loaded { Ok, Undecodable, Oversized, Failed };
    Loaded loadSettings(int& rc);
    void repairSettings();
    void migrate();
    int userVersion() const;
    int exec(const char* sql) const;
    class Stmt;
    // Runs a write statement: retries a lock outside a transaction, records the outcome.
    int write(Stmt& s, const std::string& what);
    void wrote(int rc, const std::string& what);
    void tellPlayer(const char* key);
    // Writes the sign-in reward's flag down as a save from before it implies, if it is not there.
    void settleLoginRewarded();
    bool beginTransaction();
    bool endTransaction(bool commit);
    std::vector<ItemRow> queryItems(const char* sql, const std::vector<std::string>& args) const;
    std::optional<long long> wholeNumber(const char* key, long long lo, long long hi) const;
    bool flagIs(const char* key, bool value) const;

    std::filesystem::path dir_;
    std::filesystem::path path_;
    long long initialMoney_;
    SaveOptions options_;
    Clock clock_;
    ToastHook toast_;
    ToastHook problemHook_;
    std::function<void()> onCommit_;
    sqlite3* db_ = nullptr;
    nlohmann::json settings_ = nlohmann::json::object();
    std::optional<std::filesystem::path> movedAside_;
    bool memoryOnly_ = false;
    bool memoryOnlyTold_ = false;
    bool failureTold_ = false; // a failed write was reported; quiet until one succeeds
    std::vector<std::string> pendingNotices_;
    bool opening_ = true; // no player notices while the constructor still decides
    int txDepth_ = 0;
    bool txFailed_ = false;      // the outermost transaction will roll back
    bool txWriteFailed_ = false; // ... because a write failed (the player hears of that)
    nlohmann::json txSnapshot_;
    std::vector<std::function<void(bool)>> txSettled_;
    // The friends' row ids, read once and again after the friends change, so a pick is a look-up
    // by key rather than a sort of the whole table.
    mutable std::vector<long long> friendRows_;
    mutable bool friendRowsRead_ = false;
};

} // namespace grubbly
