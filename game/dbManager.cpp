#include "game/dbManager.hpp"

#include <cmath>
#include <string>
#include <system_error>
#include <utility>

#include <sqlite3.h>

#include "engine/core/Log.hpp"

namespace grubbly {

namespace {

using nlohmann::json;

// A prepared statement that finalizes itself. A null connection gives a statement that does
// nothing and reports SQLITE_MISUSE, so a closed save never crashes a caller.
class Stmt {
  public:
    Stmt(sqlite3* db, const char* sql) {
        if (db) rc_ = sqlite3_prepare_v2(db, sql, -1, &s_, nullptr);
    }
    ~Stmt() { sqlite3_finalize(s_); }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;

    Stmt& bind(int i, std::string_view v) {
        if (s_) sqlite3_bind_text(s_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Stmt& bind(int i, long long v) {
        if (s_) sqlite3_bind_int64(s_, i, v);
        return *this;
    }
    // One step; SQLITE_ROW while rows come.
    int step() { return s_ ? sqlite3_step(s_) : rc_; }
    // Runs to completion; 0 (SQLITE_OK) on success, else the SQLite result code.
    int run() {
        int r = step();
        while (r == SQLITE_ROW)
            r = step();
        return r == SQLITE_DONE ? SQLITE_OK : r;
    }
    bool isNull(int col) const { return sqlite3_column_type(s_, col) == SQLITE_NULL; }
    std::optional<std::string> text(int col) const {
        if (isNull(col)) return std::nullopt;
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s_, col));
        int n = sqlite3_column_bytes(s_, col);
        return std::string(p ? p : "", p ? static_cast<size_t>(n) : 0);
    }
    std::string textOr(int col, std::string fallback = {}) const { return text(col).value_or(fallback); }
    long long integer(int col) const { return sqlite3_column_int64(s_, col); }

  private:
    sqlite3_stmt* s_ = nullptr;
    int rc_ = SQLITE_MISUSE;
};

std::string dumpJson(const json& j) {
    // Replace rather than throw on text that is not valid UTF-8: a save must always be written.
    return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string stampSuffix() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

const char* const kFriendsTable =
    "CREATE TABLE friendsTable (id PRIMARY KEY, name, birthday, spending INTEGER DEFAULT 0)";
const char* const kSettingsTable = "CREATE TABLE settingsTable (id PRIMARY KEY, settings)";
const char* const kDailySalesTable = "CREATE TABLE dailySalesTable (day INTEGER PRIMARY KEY, sales INTEGER)";
const char* const kItemTable =
    "CREATE TABLE itemTable (itemId TEXT PRIMARY KEY, type, inUse INTEGER, upgradeDT TEXT)";
const char* const kCouponTable = "CREATE TABLE couponTable (id)";

} // namespace

const std::vector<std::pair<std::string, std::string>>& dbManager::startingItems() {
    static const std::vector<std::pair<std::string, std::string>> items = {
        {"soda_1", "soda"},
        {"fries_1", "fries"},
        {"plate_1", "plate"},
        {"cutlery_1", "cutlery"},
        {"condiment_1", "condiment"},
        {"condiment_2", "condiment"},
        {"mug_1", "mug"},
        {"mat_1", "mat"},
        {"salt_1", "salt"},
        {"pepper_1", "pepper"},
        {"tissue_1", "tissue"},
        {"background_1", "background"},
        {"ingredient_4", "ingredient"},
        {"ingredient_10", "ingredient"},
        {"patty_1", "patty"},
        {"cheftable_1", "cheftable"},
        {"customertable_1", "customertable"},
    };
    return items;
}

dbManager::dbManager(std::filesystem::path documentsDir, long long initialMoney, Clock clock, ToastHook toast)
    : dir_(std::move(documentsDir)), initialMoney_(initialMoney), clock_(std::move(clock)),
      toast_(std::move(toast)) {
    if (!clock_) clock_ = [] { return std::time(nullptr); };
    path_ = dir_ / fileName;
    // Two tries: the file as found, then a fresh one after the damaged file has been moved aside.
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::string why;
        if (!openFile() || !checkFile(why)) {
            if (why.empty()) why = "cannot be opened";
            moveAside(why);
            continue;
        }
        ensureTables();
        bool decoded = true;
        loadSettings(decoded);
        if (!decoded) {
            moveAside("settings record cannot be decoded");
            continue;
        }
        migrate();
        return;
    }
    // Nowhere to write: keep the game playable on a save that lives in memory only.
    eng::logError("save: cannot create " + path_.string() + "; progress will not be kept this run");
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    settings_ = json::object();
    if (sqlite3_open(":memory:", &db_) != SQLITE_OK) {
        sqlite3_close(db_);
        db_ = nullptr;
    }
    ensureTables();
    bool decoded = true;
    loadSettings(decoded);
    migrate();
}

dbManager::~dbManager() {
    if (db_) sqlite3_close(db_);
}

void dbManager::close() {
    if (!db_) return;
    eng::logInfo("DB CLOSED");
    sqlite3_close(db_);
    db_ = nullptr;
}

void dbManager::setClock(Clock clock) {
    clock_ = clock ? std::move(clock) : Clock([] { return std::time(nullptr); });
}

bool dbManager::openFile() {
    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);
    if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    sqlite3_extended_result_codes(db_, 0);
    // WAL with synchronous=FULL: a commit is one append to the log plus one fsync, and the
    // main file is only rewritten by checkpoints that SQLite makes crash-safe. A process killed
    // at any instant therefore leaves either the old or the new state, never a torn file, and
    // every commit that returned is on disk (FULL also survives power loss, which NORMAL would
    // not). The rollback journal needs several fsyncs per commit for the same guarantee.
    exec("PRAGMA journal_mode=WAL");
    exec("PRAGMA synchronous=FULL");
    return true;
}

bool dbManager::checkFile(std::string& why) {
    Stmt s(db_, "PRAGMA integrity_check");
    int rc = s.step();
    if (rc != SQLITE_ROW) {
        why = std::string("is not a readable database (") + sqlite3_errstr(rc) + ")";
        return false;
    }
    auto first = s.textOr(0);
    if (first != "ok") {
        why = "fails the integrity check (" + first + ")";
        return false;
    }
    return true;
}

void dbManager::moveAside(const std::string& why) {
    if (db_) {
        sqlite3_close(db_);
        db_ = nullptr;
    }
    settings_ = json::object();
    std::error_code ec;
    if (!std::filesystem::exists(path_, ec)) {
        eng::logError("save: " + path_.string() + " " + why);
        return;
    }
    std::filesystem::path target;
    for (int n = 0; n < 100; ++n) {
        target = path_;
        target += ".damaged-" + stampSuffix() + (n ? "-" + std::to_string(n) : std::string());
        if (!std::filesystem::exists(target, ec)) break;
    }
    std::filesystem::rename(path_, target, ec);
    if (ec) {
        eng::logError("save: " + path_.string() + " " + why + "; could not move it aside: " + ec.message());
        return;
    }
    // The write-ahead log belongs to the old file: keep it with it, never let a fresh file read it.
    auto wal = path_;
    wal += "-wal";
    auto walTarget = target;
    walTarget += "-wal";
    if (std::filesystem::exists(wal, ec)) std::filesystem::rename(wal, walTarget, ec);
    auto shm = path_;
    shm += "-shm";
    std::filesystem::remove(shm, ec);
    movedAside_ = target;
    eng::logError("save: " + path_.string() + " " + why + "; kept as " + target.string() +
                  ", starting a fresh save");
}

int dbManager::exec(const char* sql) const {
    if (!db_) return SQLITE_MISUSE;
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
}

bool dbManager::ensureTable(const char* name, const char* createSql) {
    Stmt look(db_, "SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?");
    look.bind(1, std::string_view(name));
    if (look.step() == SQLITE_ROW) return false;
    int rc = exec(createSql);
    eng::logInfo("create db: " + std::to_string(rc));
    return rc == SQLITE_OK;
}

void dbManager::ensureTables() {
    // Each table with its seed is one transaction, so a start killed half-way reseeds cleanly.
    exec("BEGIN IMMEDIATE");
    if (ensureTable("friendsTable", kFriendsTable)) exec("CREATE UNIQUE INDEX id_index ON friendsTable (id)");
    if (ensureTable("settingsTable", kSettingsTable)) {
        Stmt s(db_, "INSERT INTO settingsTable (id, settings) VALUES (1, ?)");
        s.bind(1, dumpJson(json{{"totalCash", initialMoney_}}));
        s.run();
    }
    exec("COMMIT");
    exec("BEGIN IMMEDIATE");
    ensureTable("dailySalesTable", kDailySalesTable);
    if (ensureTable("itemTable", kItemTable)) {
        for (const auto& [id, type] : startingItems()) {
            Stmt s(db_, "INSERT INTO itemTable (itemId, type, inUse) VALUES (?, ?, 1)");
            s.bind(1, id).bind(2, type);
            s.run();
        }
    }
    ensureTable("couponTable", kCouponTable);
    exec("COMMIT");
}

void dbManager::loadSettings(bool& decoded) {
    decoded = true;
    settings_ = json::object();
    Stmt s(db_, "SELECT settings FROM settingsTable ORDER BY id");
    int rc;
    bool any = false;
    while ((rc = s.step()) == SQLITE_ROW) {
        any = true;
        auto text = s.text(0);
        json j = text ? json::parse(*text, nullptr, false) : json(json::value_t::discarded);
        if (!j.is_object()) {
            decoded = false;
            return;
        }
        for (auto& [k, v] : j.items())
            settings_[k] = v;
    }
    if (rc != SQLITE_DONE && db_) decoded = false;
    if (!any && db_) eng::logWarn("save: the settings row is missing; starting from an empty record");
}

int dbManager::userVersion() const {
    Stmt s(db_, "PRAGMA user_version");
    return s.step() == SQLITE_ROW ? static_cast<int>(s.integer(0)) : 0;
}

void dbManager::migrate() {
    int version = userVersion();
    // Each step and its version number commit together; an interrupted start resumes at the
    // first step not recorded.
    if (version == 0) {
        exec("BEGIN IMMEDIATE");
        eng::logInfo("add column firstName: " +
                     std::to_string(exec("ALTER TABLE friendsTable ADD COLUMN firstName")));
        eng::logInfo("add column lastName: " +
                     std::to_string(exec("ALTER TABLE friendsTable ADD COLUMN lastName")));
        exec("PRAGMA user_version = 1");
        exec("COMMIT");
        version = 1;
    }
    if (version == 1) {
        exec("BEGIN IMMEDIATE");
        if (getDay() > 1) setGameStarted(true);
        exec("PRAGMA user_version = 2");
        exec("COMMIT");
    }
}

// ---------------------------------------------------------------- settings record

void dbManager::saveSettings() {
    Stmt s(db_, "INSERT OR REPLACE INTO settingsTable (id, settings) VALUES (1, ?)");
    s.bind(1, dumpJson(settings_));
    int rc = s.run();
    if (rc != SQLITE_OK && db_) eng::logError("save settings: " + std::to_string(rc));
}

long long dbManager::numberOr(const char* key, long long fallback) const {
    auto it = settings_.find(key);
    if (it == settings_.end() || !it->is_number()) return fallback;
    if (it->is_number_float()) {
        double d = it->get<double>();
        return std::isfinite(d) ? std::llround(d) : fallback;
    }
    if (it->is_number_unsigned()) return static_cast<long long>(it->get<unsigned long long>());
    return it->get<long long>();
}

bool dbManager::flagIs(const char* key, bool value) const {
    auto it = settings_.find(key);
    return it != settings_.end() && it->is_boolean() && it->get<bool>() == value;
}

long long dbManager::getTotalCash() const {
    return numberOr("totalCash", 0);
}

void dbManager::saveTotalCash(long long amount) {
    settings_["totalCash"] = amount;
    saveSettings();
}

void dbManager::addCash(long long amount) {
    settings_["totalCash"] = getTotalCash() + amount;
    saveSettings();
}

void dbManager::addTotalEarning(long long amount) {
    settings_["totalEarning"] = getTotalEarning() + amount;
    saveSettings();
}

long long dbManager::getTotalEarning() const {
    return numberOr("totalEarning", 0);
}

std::optional<DateRecord> dbManager::getLastRun() const {
    auto it = settings_.find("lastRun");
    if (it == settings_.end()) return std::nullopt;
    json j = it->is_string() ? json::parse(it->get<std::string>(), nullptr, false) : *it;
    if (!j.is_object()) return std::nullopt;
    auto field = [&](const char* k) -> std::optional<int> {
        auto f = j.find(k);
        if (f == j.end() || !f->is_number()) return std::nullopt;
        return static_cast<int>(f->get<double>());
    };
    auto y = field("year"), m = field("month"), d = field("day");
    if (!y || !m || !d) return std::nullopt;
    return DateRecord{*y, *m, *d};
}

void dbManager::setLastRun(const DateRecord& date) {
    settings_["lastRun"] = dumpJson(json{{"year", date.year}, {"month", date.month}, {"day", date.day}});
    saveSettings();
}

long long dbManager::getRewardDay() const {
    return numberOr("rewardDay", 0);
}

void dbManager::setRewardDay(long long day) {
    settings_["rewardDay"] = day;
    saveSettings();
}

json dbManager::getPreviousRewards() const {
    auto it = settings_.find("rewards");
    if (it == settings_.end()) return json::array();
    json j = it->is_string() ? json::parse(it->get<std::string>(), nullptr, false) : *it;
    return j.is_array() ? j : json::array();
}

void dbManager::saveRewards(const json& list) {
    settings_["rewards"] = dumpJson(list.is_array() ? list : json::array());
    saveSettings();
}

void dbManager::insertOwnInfo(const std::optional<std::string>& id, const std::optional<std::string>& name,
                              const std::optional<std::string>& gender) {
    if (id) settings_["ownId"] = *id;
    if (name) settings_["ownName"] = *name;
    if (gender) settings_["ownGender"] = *gender;
    saveSettings();
}

bool dbManager::isFacebookLogin() const {
    return flagIs("facebookLogin", true);
}

std::time_t dbManager::todayStamp() const {
    std::time_t now = clock_();
    std::tm tm{};
    localtime_r(&now, &tm);
    tm.tm_hour = 12;
    tm.tm_min = 0;
    tm.tm_sec = 0;
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

void dbManager::setPost(std::string_view platform) {
    const char* key = platform == "facebook" ? "fbPost" : platform == "twitter" ? "twitterPost" : nullptr;
    if (!key) return;
    const long long today = static_cast<long long>(todayStamp());
    auto it = settings_.find(key);
    bool paid = it != settings_.end() && it->is_number() && numberOr(key, 0) == today;
    if (paid) return;
    if (toast_) toast_("You are rewarded G$1,000!");
    settings_[key] = today;
    settings_["totalCash"] = getTotalCash() + 1000;
    saveSettings();
}

bool dbManager::isFacebookLiked() const {
    return flagIs("isFacebookLiked", true);
}
bool dbManager::isTwitterLiked() const {
    return flagIs("isTwitterLiked", true);
}

void dbManager::setFacebookLiked() {
    settings_["isFacebookLiked"] = true;
    saveSettings();
}

void dbManager::setTwitterLiked() {
    settings_["isTwitterLiked"] = true;
    saveSettings();
}

bool dbManager::isTutorialRan(long long prompt) const {
    auto it = settings_.find("tutorials");
    if (it == settings_.end() || !it->is_array()) return false;
    for (const auto& v : *it)
        if (v.is_number() && v.get<double>() == static_cast<double>(prompt)) return true;
    return false;
}

void dbManager::setTutorialRan(long long prompt) {
    auto it = settings_.find("tutorials");
    // An empty object is how an empty list may have been written; take it as one.
    if (it == settings_.end() || !it->is_array()) settings_["tutorials"] = json::array();
    if (isTutorialRan(prompt)) return;
    settings_["tutorials"].push_back(prompt);
    saveSettings();
}

std::optional<long long> dbManager::getEnterTime() const {
    auto it = settings_.find("enterTime");
    if (it == settings_.end() || !it->is_number()) return std::nullopt;
    return numberOr("enterTime", 0);
}

void dbManager::incrementEnter() {
    settings_["enterTime"] = numberOr("enterTime", 0) + 1;
    saveSettings();
}

void dbManager::setEnterCount(long long count) {
    settings_["enterTime"] = count;
    saveSettings();
}

bool dbManager::isAdRemoved() const {
    return flagIs("isAdRemoved", true);
}

void dbManager::setAdRemoved() {
    settings_["isAdRemoved"] = true;
    saveSettings();
}

bool dbManager::isSoundOn() const {
    return !flagIs("isSoundOn", false);
}
bool dbManager::isMusicOn() const {
    return !flagIs("isMusicOn", false);
}

void dbManager::setSound(std::string_view value) {
    if (value == "on")
        settings_["isSoundOn"] = true;
    else if (value == "off")
        settings_["isSoundOn"] = false;
    saveSettings();
}

void dbManager::setMusic(std::string_view value) {
    settings_["isMusicOn"] = value == "on";
    saveSettings();
}

std::optional<std::string> dbManager::getUserLanguage() const {
    auto it = settings_.find("language");
    if (it == settings_.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

void dbManager::setUserLanguage(const std::string& language) {
    settings_["language"] = language;
    saveSettings();
}

bool dbManager::isGameStarted() const {
    return flagIs("isGameStarted", true);
}

void dbManager::setGameStarted(bool started) {
    settings_["isGameStarted"] = started;
    saveSettings();
}

void dbManager::incrementAppRunCount() {
    settings_["appRunCount"] = numberOr("appRunCount", 0) + 1;
    saveSettings();
}

long long dbManager::getAppRunCount() {
    if (!settings_.contains("appRunCount")) settings_["appRunCount"] = 0;
    return numberOr("appRunCount", 0);
}

void dbManager::resetGame() {
    // One transaction: a reset killed half-way leaves the old game, never half of each.
    exec("BEGIN IMMEDIATE");
    settings_["totalCash"] = initialMoney_;
    settings_["tutorials"] = json::array();
    settings_["fbPost"] = false;
    settings_["twitterPost"] = false;
    settings_["fbLike"] = false;
    saveSettings();

    std::string sql = "DELETE FROM itemTable WHERE itemId NOT IN (";
    for (size_t i = 0; i < startingItems().size(); ++i)
        sql += i ? ", ?" : "?";
    sql += ")";
    {
        Stmt del(db_, sql.c_str());
        int i = 1;
        for (const auto& item : startingItems())
            del.bind(i++, item.first);
        del.run();
    }
    {
        Stmt use(db_, "UPDATE itemTable SET inUse = 1");
        use.run();
    }
    // A starting item can only be missing from a file damaged by hand; give it back.
    for (const auto& [id, type] : startingItems()) {
        Stmt s(db_, "INSERT OR IGNORE INTO itemTable (itemId, type, inUse) VALUES (?, ?, 1)");
        s.bind(1, id).bind(2, type);
        s.run();
    }
    {
        Stmt days(db_, "DELETE FROM dailySalesTable");
        days.run();
    }
    exec("COMMIT");
}

// ---------------------------------------------------------------- owned items

void dbManager::addItem(const std::string& itemId, const std::string& type, bool) {
    Stmt s(db_, "INSERT OR REPLACE INTO itemTable (itemId, type, inUse) VALUES (?, ?, 0)");
    s.bind(1, itemId).bind(2, type);
    eng::logInfo("Success add item " + std::to_string(s.run()));
}

void dbManager::setUseItem(const std::string& itemId, bool inUse) {
    Stmt s(db_, "UPDATE itemTable SET inUse = ? WHERE itemId = ?");
    s.bind(1, inUse ? 1LL : 0LL).bind(2, itemId);
    s.run();
}

std::vector<ItemRow> dbManager::queryItems(const char* sql, const std::vector<std::string>& args) const {
    std::vector<ItemRow> rows;
    Stmt s(db_, sql);
    for (size_t i = 0; i < args.size(); ++i)
        s.bind(static_cast<int>(i + 1), args[i]);
    while (s.step() == SQLITE_ROW)
        rows.push_back({s.textOr(0), s.textOr(1), s.integer(2) == 1});
    return rows;
}

std::vector<ItemRow> dbManager::getItemsByType(const std::string& type, bool inUseOnly) const {
    if (inUseOnly)
        return queryItems(
            "SELECT itemId, type, inUse FROM itemTable WHERE type = ? AND inUse = 1 ORDER BY itemId", {type});
    return queryItems("SELECT itemId, type, inUse FROM itemTable WHERE type = ? ORDER BY itemId", {type});
}

std::vector<ItemRow> dbManager::getAllIngredients() const {
    return getItemsByType("ingredient");
}
std::vector<ItemRow> dbManager::getAllPatties() const {
    return getItemsByType("patty");
}
std::vector<ItemRow> dbManager::getAllCondiments() const {
    return getItemsByType("condiment");
}
std::vector<ItemRow> dbManager::getInUseIngredients() const {
    return getItemsByType("ingredient", true);
}
std::vector<ItemRow> dbManager::getInUsePatties() const {
    return getItemsByType("patty", true);
}

std::vector<ItemRow> dbManager::getInUseItems() const {
    return queryItems("SELECT itemId, type, inUse FROM itemTable WHERE inUse = 1 ORDER BY rowid", {});
}

std::vector<ItemRow> dbManager::getAllItems() const {
    return queryItems("SELECT itemId, type, inUse FROM itemTable ORDER BY rowid", {});
}

std::vector<StoredItemRow> dbManager::getAllSides() const {
    std::vector<StoredItemRow> rows;
    for (const char* type : {"soda", "fries", "sundae"}) {
        Stmt s(db_, "SELECT itemId, type, inUse, upgradeDT FROM itemTable WHERE type = ? AND inUse = 1 "
                    "ORDER BY itemId");
        s.bind(1, std::string_view(type));
        while (s.step() == SQLITE_ROW)
            rows.push_back({s.textOr(0), s.textOr(1), s.integer(2), s.text(3)});
    }
    return rows;
}

long long dbManager::getPurchasedOperationTime() const {
    Stmt s(db_, "SELECT COUNT(*) FROM itemTable WHERE type = 'operationtime' AND inUse = 1");
    return s.step() == SQLITE_ROW ? s.integer(0) : 0;
}

// ---------------------------------------------------------------- friends

void dbManager::insertFriends(const std::vector<FriendRecord>& friends) {
    // One commit for the whole import instead of one fsync per friend.
    exec("BEGIN IMMEDIATE");
    for (const auto& f : friends)
        insertFriendRow(f.id, f.name, f.birthday, f.firstName, f.lastName);
    settings_["facebookLogin"] = true;
    saveSettings();
    exec("COMMIT");
}

void dbManager::insertFriendRow(const std::string& id, const std::string& name,
                                const std::optional<std::string>& birthday,
                                const std::optional<std::string>& firstName,
                                const std::optional<std::string>& lastName) {
    Stmt s(db_, "INSERT OR REPLACE INTO friendsTable (id, name, birthday, spending, firstName, lastName) "
                "VALUES (?, ?, ?, 0, ?, ?)");
    s.bind(1, id).bind(2, name).bind(3, birthday.value_or("NULL"));
    s.bind(4, firstName.value_or("")).bind(5, lastName.value_or(""));
    if (s.run() != SQLITE_OK) eng::logWarn("Failed insert " + name);
}

std::optional<FriendRow> dbManager::getFriendData(const std::string& id) const {
    Stmt s(db_, "SELECT id, name, birthday, spending, firstName, lastName FROM friendsTable WHERE id = ?");
    s.bind(1, id);
    if (s.step() != SQLITE_ROW) return std::nullopt;
    return FriendRow{s.textOr(0), s.text(1), s.text(2), s.integer(3), s.text(4), s.text(5)};
}

std::optional<FriendRow> dbManager::getRandomFriend() const {
    Stmt s(db_, "SELECT id, name, birthday, spending FROM friendsTable ORDER BY RANDOM() LIMIT 1");
    if (s.step() != SQLITE_ROW) return std::nullopt;
    return FriendRow{s.textOr(0), s.text(1), s.text(2), s.integer(3), std::nullopt, std::nullopt};
}

bool dbManager::isEmpty() const {
    Stmt s(db_, "SELECT 1 FROM friendsTable LIMIT 1");
    return s.step() != SQLITE_ROW;
}

void dbManager::increaseSpending(const std::string& id, long long amount) {
    Stmt s(db_, "UPDATE friendsTable SET spending = COALESCE(spending, 0) + ? WHERE id = ?");
    s.bind(1, amount).bind(2, id);
    s.run();
}

void dbManager::logout() {
    settings_["facebookLogin"] = false;
    saveSettings();
    Stmt s(db_, "DELETE FROM friendsTable");
    eng::logInfo("Delete all friends status: " + std::to_string(s.run()));
}

// ---------------------------------------------------------------- days and sales

long long dbManager::getDay() const {
    Stmt s(db_, "SELECT MAX(day) FROM dailySalesTable");
    if (s.step() != SQLITE_ROW || s.isNull(0)) return 1;
    return s.integer(0) + 1;
}

void dbManager::insertDailySales(long long sales) {
    Stmt s(db_, "INSERT INTO dailySalesTable (sales) VALUES (?)");
    s.bind(1, sales);
    eng::logInfo("insert daily sales: " + std::to_string(s.run()));
}

std::vector<DaySales> dbManager::getTopDaysSales(long long count) const {
    std::vector<DaySales> rows;
    if (count <= 0) return rows;
    Stmt s(db_, "SELECT day, sales FROM dailySalesTable ORDER BY day DESC LIMIT ?");
    s.bind(1, count);
    while (s.step() == SQLITE_ROW)
        rows.push_back({s.integer(0), s.integer(1)});
    return rows;
}

} // namespace grubbly
