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

class dbManager {
  public:
    using Clock = std::function<std::time_t()>;
    using ToastHook = std::function<void(const std::string&)>;

    static constexpr const char* fileName = "data.db";
    static constexpr int schemaVersion = 2;

    // Opens (or creates) <documentsDir>/data.db. A damaged file is kept aside and a fresh
    // save is started; construction never fails towards the caller.
    dbManager(std::filesystem::path documentsDir, long long initialMoney, Clock clock = {},
              ToastHook toast = {});
    ~dbManager();
    dbManager(const dbManager&) = delete;
    dbManager& operator=(const dbManager&) = delete;

    // App exit: logs "DB CLOSED" and closes the connection when it is open.
    void close();
    bool isOpen() const { return db_ != nullptr; }
    const std::filesystem::path& path() const { return path_; }
    // Where a damaged file was moved on this start, if one was.
    const std::optional<std::filesystem::path>& movedAside() const { return movedAside_; }

    void setToastHook(ToastHook toast) { toast_ = std::move(toast); }
    void setClock(Clock clock);

    // The in-memory settings record (authoritative during the run).
    const nlohmann::json& settings() const { return settings_; }

    // --- settings record ---
    void saveSettings();
    long long getTotalCash() const;
    void saveTotalCash(long long amount);
    void addCash(long long amount);
    void addTotalEarning(long long amount);
    long long getTotalEarning() const;
    std::optional<DateRecord> getLastRun() const;
    void setLastRun(const DateRecord& date);
    long long getRewardDay() const;
    void setRewardDay(long long day);
    nlohmann::json getPreviousRewards() const; // always an array
    void saveRewards(const nlohmann::json& list);
    void insertOwnInfo(const std::optional<std::string>& id, const std::optional<std::string>& name,
                       const std::optional<std::string>& gender);
    bool isFacebookLogin() const;
    // "facebook" or "twitter": pays G$1,000 once per local calendar day and network.
    void setPost(std::string_view platform);
    bool isFacebookLiked() const;
    bool isTwitterLiked() const;
    void setFacebookLiked();
    void setTwitterLiked();
    bool isTutorialRan(long long prompt) const;
    void setTutorialRan(long long prompt);
    std::optional<long long> getEnterTime() const;
    void incrementEnter();
    void setEnterCount(long long count);
    bool isAdRemoved() const;
    void setAdRemoved();
    bool isSoundOn() const;
    bool isMusicOn() const;
    void setSound(std::string_view value);
    void setMusic(std::string_view value);
    std::optional<std::string> getUserLanguage() const;
    void setUserLanguage(const std::string& language);
    bool isGameStarted() const;
    void setGameStarted(bool started);
    void incrementAppRunCount();
    long long getAppRunCount();
    void resetGame();

    // Day stamp used by setPost: 12:00 local time of today's local date, in epoch seconds.
    std::time_t todayStamp() const;

    // --- owned items ---
    void addItem(const std::string& itemId, const std::string& type, bool unused = false);
    void setUseItem(const std::string& itemId, bool inUse);
    std::vector<ItemRow> getItemsByType(const std::string& type, bool inUseOnly = false) const;
    std::vector<ItemRow> getAllIngredients() const;
    std::vector<ItemRow> getAllPatties() const;
    std::vector<ItemRow> getAllCondiments() const;
    std::vector<ItemRow> getInUseIngredients() const;
    std::vector<ItemRow> getInUsePatties() const;
    std::vector<ItemRow> getInUseItems() const;
    std::vector<ItemRow> getAllItems() const;
    std::vector<StoredItemRow> getAllSides() const;
    long long getPurchasedOperationTime() const;

    // --- friends ---
    void insertFriends(const std::vector<FriendRecord>& friends);
    void insertFriendRow(const std::string& id, const std::string& name,
                         const std::optional<std::string>& birthday,
                         const std::optional<std::string>& firstName,
                         const std::optional<std::string>& lastName);
    std::optional<FriendRow> getFriendData(const std::string& id) const;
    std::optional<FriendRow> getRandomFriend() const;
    bool isEmpty() const;
    void increaseSpending(const std::string& id, long long amount);
    void logout();

    // --- days and sales ---
    long long getDay() const;
    void insertDailySales(long long sales);
    std::vector<DaySales> getTopDaysSales(long long count) const;

    // The seventeen items every new save (and every reset) starts with, in seed order.
    static const std::vector<std::pair<std::string, std::string>>& startingItems();

  private:
    bool openFile();
    bool checkFile(std::string& why);
    void moveAside(const std::string& why);
    void ensureTables();
    bool ensureTable(const char* name, const char* createSql);
    void loadSettings(bool& decoded);
    void migrate();
    int userVersion() const;
    int exec(const char* sql) const;
    std::vector<ItemRow> queryItems(const char* sql, const std::vector<std::string>& args) const;
    long long numberOr(const char* key, long long fallback) const;
    bool flagIs(const char* key, bool value) const;

    std::filesystem::path dir_;
    std::filesystem::path path_;
    long long initialMoney_;
    Clock clock_;
    ToastHook toast_;
    sqlite3* db_ = nullptr;
    nlohmann::json settings_ = nlohmann::json::object();
    std::optional<std::filesystem::path> movedAside_;
};

} // namespace grubbly
