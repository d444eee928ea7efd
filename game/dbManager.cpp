#include "game/dbManager.hpp"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <set>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include <sqlite3.h>

#include "engine/core/Log.hpp"
#include "game/config/limits.hpp"
#include "game/datatables/itemTypeTable.hpp"
#include "game/retryingVfs.hpp"

namespace grubbly {

// What a hand-damaged (or hostile) save may hold, and what each number becomes when it is read.
// "Damage" repairs only that field (and says so in the log); the rest of the save is kept.
//
//   value                 accepted                     out of range             wrong type
//   totalCash             whole number                 clamped to +-10^15       damage: starting money
//   totalEarning          whole number                 clamped to +-10^15       damage: 0
//   rewardDay             0..5                         damage: streak restarts  damage: streak restarts
//   rewards               JSON text, <= 5 records      damage: streak restarts  damage: streak restarts
//     (record fields: image, name strings; width, height 0..4096; amount 0..10^15)
//   lastRun               JSON text of a date          damage: streak restarts  damage: streak restarts
//   fbPost, twitterPost   day stamp (|s| <= 10^11)     damage: dropped (pays)   damage: dropped, false kept
//   enterTime             0..1000                      clamped                  damage: dropped
//   appRunCount           0..10^9                      clamped                  damage: 0
//   tutorials             list (or empty object)       -                        damage: empty list
//   flags, texts          booleans, strings            -                        read as the default
//   day (dailySalesTable) getDay in 1..10^6            clamped                  -
//   sales, spending       whole numbers                clamped to +-10^15       -
//
// Fractions are rounded. The record's JSON (and the JSON texts inside it) is refused past
// kMaxJsonDepth levels of nesting: such a record is damage of the whole file, which is kept aside.

namespace {

using nlohmann::json;

constexpr int kMaxJsonDepth = 32;
// The record the game writes is a few kilobytes; one far larger was not written by it, and only
// reading it would hold the start for a minute.
constexpr int kMaxRecordBytes = 1 << 20;
constexpr long long kMaxStamp = 100'000'000'000LL;

// Deepest nesting of arrays and objects in JSON text, strings skipped; stops counting past limit.
int jsonDepth(std::string_view text, int limit) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            if (deepest > limit) return deepest;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

// The text with every number too large for a double (1e400, a 400-digit integer) written as the
// largest one of its sign, which the field's range check then clamps or resets like any other
// number out of range. Strings are left as they are.
std::string tamedNumbers(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    bool inString = false, escaped = false;
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (inString) {
            out += c;
            ++i;
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') inString = true;
        if (c != '-' && !std::isdigit(static_cast<unsigned char>(c))) {
            out += c;
            ++i;
            continue;
        }
        size_t end = i + 1;
        while (end < text.size() &&
               (std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == '.' || text[end] == 'e' ||
                text[end] == 'E' || text[end] == '+' || text[end] == '-'))
            ++end;
        const std::string_view number = text.substr(i, end - i);
        i = end;
        // Its order of magnitude: digits before the point (or zeros after it), plus the exponent.
        size_t at = number[0] == '-' ? 1 : 0;
        long long magnitude = 0;
        bool nonZero = false;
        while (at < number.size() && std::isdigit(static_cast<unsigned char>(number[at]))) {
            if (number[at] != '0') nonZero = true;
            if (nonZero) ++magnitude;
            ++at;
        }
        if (at < number.size() && number[at] == '.') {
            ++at;
            while (at < number.size() && std::isdigit(static_cast<unsigned char>(number[at]))) {
                if (!nonZero && number[at] != '0') nonZero = true;
                if (!nonZero) --magnitude;
                ++at;
            }
        }
        if (at < number.size() && (number[at] == 'e' || number[at] == 'E')) {
            ++at;
            const bool negative = at < number.size() && number[at] == '-';
            if (at < number.size() && (number[at] == '-' || number[at] == '+')) ++at;
            long long e = 0;
            while (at < number.size() && std::isdigit(static_cast<unsigned char>(number[at])))
                e = std::min<long long>(e * 10 + (number[at++] - '0'), 1'000'000'000);
            magnitude += negative ? -e : e;
        }
        if (nonZero && magnitude > 308)
            out += number[0] == '-' ? "-1e308" : "1e308";
        else
            out += number;
    }
    return out;
}

// JSON from the save, or a discarded value for text that is malformed or nested too deep (the
// library's copy and dump recurse, so a deep enough text would overflow the stack).
json parseSaved(std::string_view text) {
    if (jsonDepth(text, kMaxJsonDepth) > kMaxJsonDepth) return json(json::value_t::discarded);
    json j = json::parse(text, nullptr, false);
    // The library refuses a number past a double's range; that is one field out of range, not damage.
    if (j.is_discarded()) j = json::parse(tamedNumbers(text), nullptr, false);
    return j;
}

// The JSON text a member holds (as the game writes it), or the member itself when it was stored
// unquoted.
json decodedMember(const json& v) {
    return v.is_string() ? parseSaved(v.get_ref<const std::string&>()) : v;
}

// A JSON number as a whole number clamped to [lo, hi]; nothing for anything that is not a number.
std::optional<long long> clampedWhole(const json& v, long long lo, long long hi) {
    if (v.is_number_unsigned()) {
        const auto u = v.get<unsigned long long>();
        return u > static_cast<unsigned long long>(hi) ? hi : std::max(lo, static_cast<long long>(u));
    }
    if (v.is_number_integer()) return std::clamp(v.get<long long>(), lo, hi);
    if (v.is_number_float()) {
        const double d = v.get<double>();
        if (!std::isfinite(d)) return std::nullopt;
        if (d <= static_cast<double>(lo)) return lo;
        if (d >= static_cast<double>(hi)) return hi;
        return std::clamp(std::llround(d), lo, hi);
    }
    return std::nullopt;
}

// A whole number that already lies in [lo, hi]; nothing otherwise.
std::optional<long long> wholeWithin(const json& v, long long lo, long long hi) {
    if (!v.is_number()) return std::nullopt;
    const double d = v.get<double>();
    if (!std::isfinite(d) || d < static_cast<double>(lo) || d > static_cast<double>(hi)) return std::nullopt;
    return clampedWhole(v, lo, hi);
}

bool isRewardRecord(const json& r) {
    if (!r.is_object()) return false;
    auto fieldIs = [&](const char* key, const std::function<bool(const json&)>& ok) {
        auto it = r.find(key);
        return it == r.end() || ok(*it);
    };
    auto text = [](const json& v) { return v.is_string(); };
    auto size = [](const json& v) {
        return v.is_number() && std::isfinite(v.get<double>()) && v.get<double>() > 0 &&
               v.get<double>() <= 4096;
    };
    auto amount = [](const json& v) { return wholeWithin(v, 0, kMaxMoney).has_value(); };
    return (r.contains("amount") || r.contains("name")) && fieldIs("image", text) && fieldIs("name", text) &&
           fieldIs("width", size) && fieldIs("height", size) && fieldIs("amount", amount);
}

bool isRewardList(const json& list) {
    return list.is_array() && list.size() <= 5 && std::all_of(list.begin(), list.end(), isRewardRecord);
}

std::optional<DateRecord> dateOf(const json& j) {
    if (!j.is_object()) return std::nullopt;
    auto field = [&](const char* k, long long lo, long long hi) -> std::optional<int> {
        auto f = j.find(k);
        if (f == j.end()) return std::nullopt;
        auto v = wholeWithin(*f, lo, hi);
        if (!v) return std::nullopt;
        return static_cast<int>(*v);
    };
    auto y = field("year", 1, 9999), m = field("month", 1, 12), d = field("day", 1, 31);
    if (!y || !m || !d) return std::nullopt;
    return DateRecord{*y, *m, *d};
}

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

std::string describe(int rc) {
    return std::string(sqlite3_errstr(rc)) + " (" + std::to_string(rc) + ")";
}

// Another connection holds the lock: worth waiting for.
bool isLock(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

bool isProtocol(int rc) {
    return (rc & 0xff) == SQLITE_PROTOCOL;
}

// The disk refused a write or a sync: what reached the file is not known until it is read again.
bool isIoError(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_IOERR || primary == SQLITE_FULL;
}

void pause(int ms) {
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// A name SQLite can never take for a URI ("file:..."): the absolute form of the path.
std::filesystem::path plainPath(const std::filesystem::path& p) {
    std::error_code ec;
    auto abs = std::filesystem::absolute(p, ec);
    if (!ec) return abs.lexically_normal();
    return std::filesystem::path(".") / p;
}

const char* const kFriendsTable =
    "CREATE TABLE friendsTable (id PRIMARY KEY, name, birthday, spending INTEGER DEFAULT 0)";
const char* const kSettingsTable = "CREATE TABLE settingsTable (id PRIMARY KEY, settings)";
const char* const kDailySalesTable = "CREATE TABLE dailySalesTable (day INTEGER PRIMARY KEY, sales INTEGER)";
const char* const kItemTable =
    "CREATE TABLE itemTable (itemId TEXT PRIMARY KEY, type, inUse INTEGER, upgradeDT TEXT)";
const char* const kCouponTable = "CREATE TABLE couponTable (id)";
// Schema version 3: one row per store transaction credited (never deleted, a reset included).
const char* const kPurchaseTable =
    "CREATE TABLE IF NOT EXISTS purchaseTable (transactionId TEXT PRIMARY KEY, "
    "productId TEXT, value INTEGER, creditedAt INTEGER)";

} // namespace

// A prepared statement that finalizes itself. A null connection gives a statement that does
// nothing and reports SQLITE_MISUSE, so a closed save never crashes a caller.
class dbManager::Stmt {
  public:
    Stmt(sqlite3* db, const char* sql) : sql_(sql) { prepare(db); }
    ~Stmt() { sqlite3_finalize(s_); }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;

    Stmt& bind(int i, std::string_view v) {
        if (s_) sqlite3_bind_text(s_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        texts_.emplace_back(i, std::string(v));
        return *this;
    }
    Stmt& bind(int i, long long v) {
        if (s_) sqlite3_bind_int64(s_, i, v);
        numbers_.emplace_back(i, v);
        return *this;
    }
    // The same statement with the same values, on another connection (the old one was closed).
    void prepareAgain(sqlite3* db) {
        finalize();
        prepare(db);
        if (!s_) return;
        for (const auto& [i, v] : texts_)
            sqlite3_bind_text(s_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        for (const auto& [i, v] : numbers_)
            sqlite3_bind_int64(s_, i, v);
    }
    // One step; SQLITE_ROW while rows come.
    int step() {
        const int rc = s_ ? sqlite3_step(s_) : rc_;
        // SQLite gives up on its shared-memory locks only after seconds of retries: one such
        // answer, even to a read, means this connection is to be replaced before the next write.
        if ((rc & 0xff) == SQLITE_PROTOCOL && s_) protocolFailures().insert(sqlite3_db_handle(s_));
        return rc;
    }
    static std::set<sqlite3*>& protocolFailures() {
        static std::set<sqlite3*> connections;
        return connections;
    }
    // Runs to completion; 0 (SQLITE_OK) on success, else the SQLite result code.
    int run() {
        int r = step();
        while (r == SQLITE_ROW)
            r = step();
        return r == SQLITE_DONE ? SQLITE_OK : r;
    }
    void reset() {
        if (s_) sqlite3_reset(s_);
    }
    // Done with early (a connection cannot be closed while one of its statements lives).
    void finalize() {
        sqlite3_finalize(s_);
        s_ = nullptr;
        rc_ = SQLITE_MISUSE;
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
    int columns() const { return s_ ? sqlite3_column_count(s_) : 0; }

  private:
    void prepare(sqlite3* db) {
        rc_ = SQLITE_MISUSE;
        if (db) rc_ = sqlite3_prepare_v2(db, sql_, -1, &s_, nullptr);
        if (db && !s_ && rc_ == SQLITE_OK) rc_ = SQLITE_MISUSE;
    }

    const char* sql_;
    sqlite3_stmt* s_ = nullptr;
    int rc_ = SQLITE_MISUSE;
    std::vector<std::pair<int, std::string>> texts_;
    std::vector<std::pair<int, long long>> numbers_;
};

const std::vector<std::pair<std::string, std::string>>& dbManager::startingItems() {
    static const std::vector<std::pair<std::string, std::string>> items =
        ItemTypes::standard().startingItems();
    return items;
}

dbManager::dbManager(std::filesystem::path documentsDir, long long initialMoney, Clock clock, ToastHook toast)
    : dbManager(std::move(documentsDir), initialMoney, SaveOptions{}, std::move(clock), std::move(toast)) {}

dbManager::dbManager(std::filesystem::path documentsDir, long long initialMoney, SaveOptions options,
                     Clock clock, ToastHook toast)
    : dir_(std::move(documentsDir)), initialMoney_(initialMoney), options_(std::move(options)),
      clock_(std::move(clock)), toast_(std::move(toast)) {
    if (!clock_) clock_ = [] { return std::time(nullptr); };
    path_ = plainPath(dir_ / fileName);
    std::error_code ec;
    // A file this start creates is empty until its first write; only one found here can be
    // truncated.
    bool found = std::filesystem::exists(path_, ec);
    bool moved = false;
    std::string why;
    eng::logInfo((found ? "save: opening " : "save: none yet; starting one at ") + path_.string());
    const int attempts = std::max(1, options_.openAttempts);
    for (int attempt = 1;;) {
        why.clear();
        const Opened r = tryOpen(why, found);
        if (r == Opened::Ok) {
            repairSettings();
            migrate();
            opening_ = false;
            return;
        }
        if (r == Opened::Damaged && !moved) {
            moveAside(why);
            if (!movedAside_) break; // it cannot even be moved: leave it be
            moved = true;
            found = false;
            continue;
        }
        // Passing trouble (a full disk, another process's lock): try again shortly, never touch
        // the file.
        closeDb();
        if (attempt >= attempts) break;
        pause(options_.retryPauseMs * attempt);
        ++attempt;
    }
    playInMemory(why, !moved);
    opening_ = false;
}

dbManager::~dbManager() {
    closeDb();
}

void dbManager::closeDb() {
    if (db_) {
        Stmt::protocolFailures().erase(db_);
        // A statement still open somewhere keeps the connection until it is finalized.
        sqlite3_close_v2(db_);
    }
    db_ = nullptr;
}

void dbManager::close() {
    if (!db_) return;
    eng::logInfo("DB CLOSED (the save is closed; every change was written when it was made)");
    closeDb();
}

void dbManager::setCommitHook(std::function<void()> onCommit) {
    onCommit_ = std::move(onCommit);
    if (!db_) return;
    if (!onCommit_) {
        sqlite3_commit_hook(db_, nullptr, nullptr);
        return;
    }
    sqlite3_commit_hook(
        db_,
        [](void* self) {
            static_cast<dbManager*>(self)->onCommit_();
            return 0; // never turn the commit into a rollback
        },
        this);
}

void dbManager::setClock(Clock clock) {
    clock_ = clock ? std::move(clock) : Clock([] { return std::time(nullptr); });
}

void dbManager::setSaveProblemHook(ToastHook hook) {
    problemHook_ = std::move(hook);
    if (!problemHook_) return;
    auto pending = std::move(pendingNotices_);
    pendingNotices_.clear();
    for (const auto& key : pending)
        problemHook_(key);
}

void dbManager::tellPlayer(const char* key) {
    if (problemHook_) {
        problemHook_(key);
    } else if (std::find(pendingNotices_.begin(), pendingNotices_.end(), key) == pendingNotices_.end()) {
        pendingNotices_.emplace_back(key);
    }
}

dbManager::Opened dbManager::classify(int rc, const std::string& what, std::string& why) const {
    why = what + " (" + describe(rc) + ")";
    const int primary = rc & 0xff;
    // Only a file SQLite itself calls damaged is; everything else (I/O errors from a full disk,
    // locks, permissions) may pass and must not cost the player their save.
    if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) return Opened::Damaged;
    return Opened::Unreachable;
}

int dbManager::connect(std::string& what) {
    closeDb();
    const char* vfs = retryingVfs(options_.vfs);
    // No SQLITE_OPEN_URI, and an absolute path: "--data-dir file:x" is a folder, never a URI.
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, vfs);
    if (rc != SQLITE_OK) {
        closeDb();
        what = "cannot be opened";
        return rc;
    }
    // SQLite opens a file it may not write (a passing EIO, EACCES or a full disk at the open)
    // read-only rather than not at all: every write would then fail all run. That is a passing
    // problem like a lock, and the memory copy is the way through it.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        closeDb();
        what = "can only be read";
        return SQLITE_READONLY;
    }
    sqlite3_extended_result_codes(db_, 0);
    sqlite3_busy_timeout(db_, std::max(0, options_.busyTimeoutMs));
    // WAL with synchronous=FULL: a commit is one append to the log plus one fsync, and the
    // main file is only rewritten by checkpoints that SQLite makes crash-safe. A process killed
    // at any instant therefore leaves either the old or the new state, never a torn file, and
    // every commit that returned is on disk (FULL also survives power loss, which NORMAL would
    // not). The rollback journal needs several fsyncs per commit for the same guarantee.
    {
        Stmt wal(db_, "PRAGMA journal_mode=WAL");
        rc = wal.step();
        if (rc != SQLITE_ROW) {
            what = "cannot be read";
            return rc;
        }
    }
    rc = exec("PRAGMA synchronous=FULL");
    if (rc != SQLITE_OK) {
        what = "cannot be read";
        return rc;
    }
    if (onCommit_) setCommitHook(onCommit_);
    return SQLITE_OK;
}

dbManager::Opened dbManager::tryOpen(std::string& why, bool found) {
    closeDb();
    settings_ = json::object();
    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);
    if (found && std::filesystem::is_regular_file(path_, ec)) {
        // Below the 100-byte header SQLite would take the file for a new, empty database. An empty
        // file is just that: a first start stopped before its first write, nothing to keep aside.
        const auto size = std::filesystem::file_size(path_, ec);
        if (!ec && size > 0 && size < 100) {
            why = "is truncated (" + std::to_string(size) + " bytes)";
            return Opened::Damaged;
        }
    }
    std::string what;
    int rc = connect(what);
    if (rc != SQLITE_OK) return classify(rc, what, why);
    {
        Stmt check(db_, "PRAGMA integrity_check");
        rc = check.step();
        if (rc != SQLITE_ROW) return classify(rc, "is not a readable database", why);
        const auto first = check.textOr(0);
        if (first != "ok") {
            why = "fails the integrity check (" + first + ")";
            return Opened::Damaged;
        }
    }
    rc = ensureTables();
    if (rc != SQLITE_OK) return classify(rc, "cannot be set up", why);
    switch (loadSettings(rc)) {
    case Loaded::Ok:
        return Opened::Ok;
    case Loaded::Undecodable:
        why = "holds a settings record that cannot be decoded";
        return Opened::Damaged;
    case Loaded::Oversized:
        why = "holds a settings record larger than " + std::to_string(kMaxRecordBytes) + " bytes";
        return Opened::Damaged;
    case Loaded::Failed:
        break;
    }
    return classify(rc, "settings record cannot be read", why);
}

void dbManager::moveAside(const std::string& why) {
    closeDb();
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

bool dbManager::copyFrom(const std::string& name, int flags) {
    sqlite3* src = nullptr;
    const char* vfs = retryingVfs(options_.vfs);
    bool done = false;
    if (sqlite3_open_v2(name.c_str(), &src, flags, vfs) == SQLITE_OK) {
        sqlite3_busy_timeout(src, std::max(0, options_.busyTimeoutMs));
        if (sqlite3_backup* b = sqlite3_backup_init(db_, "main", src, "main")) {
            done = sqlite3_backup_step(b, -1) == SQLITE_DONE;
            sqlite3_backup_finish(b);
        }
    }
    sqlite3_close(src);
    return done;
}

void dbManager::playInMemory(const std::string& why, bool copyFile) {
    closeDb();
    settings_ = json::object();
    memoryOnly_ = true;
    eng::logError("save: " + path_.string() + " " + (why.empty() ? std::string("cannot be used") : why) +
                  "; the file is left as it is and progress will not be kept this run");
    if (sqlite3_open(":memory:", &db_) != SQLITE_OK) {
        closeDb();
        return;
    }
    // Play on with what the file holds when it can still be read, so the run is the player's own
    // game, just not kept (a fresh game would look as if the save had been wiped).
    bool copied = false;
    std::error_code ec;
    if (copyFile && std::filesystem::is_regular_file(path_, ec)) {
        copied = copyFrom(path_.string(), SQLITE_OPEN_READONLY);
        // A full disk cannot even make the WAL index a reader needs. With no log beside it the
        // file alone is the whole save, and SQLite may read it as immutable: never written, no
        // index. (The URI is built here, every byte escaped, never from the folder name as given.)
        auto wal = path_;
        wal += "-wal";
        if (!copied && (!std::filesystem::exists(wal, ec) || std::filesystem::file_size(wal, ec) == 0)) {
            std::string uri = "file:";
            for (unsigned char c : path_.string()) {
                if (std::isalnum(c) || c == '/' || c == '.' || c == '_' || c == '-') {
                    uri += static_cast<char>(c);
                } else {
                    static const char* hex = "0123456789ABCDEF";
                    uri += '%';
                    uri += hex[c >> 4];
                    uri += hex[c & 15];
                }
            }
            copied = copyFrom(uri + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
        }
        if (copied) {
            Stmt check(db_, "PRAGMA integrity_check");
            copied = check.step() == SQLITE_ROW && check.textOr(0) == "ok";
        }
    }
    int rc = SQLITE_OK;
    if (!copied || ensureTables() != SQLITE_OK || loadSettings(rc) != Loaded::Ok) {
        closeDb();
        settings_ = json::object();
        if (sqlite3_open(":memory:", &db_) != SQLITE_OK) {
            closeDb();
            return;
        }
        ensureTables();
        loadSettings(rc);
    }
    repairSettings();
    migrate();
    if (!memoryOnlyTold_) {
        memoryOnlyTold_ = true;
        tellPlayer(memoryOnlyKey);
    }
}

int dbManager::exec(const char* sql) const {
    if (!db_) return SQLITE_MISUSE;
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (isProtocol(rc)) Stmt::protocolFailures().insert(db_);
    return rc;
}

int dbManager::write(Stmt& s, const std::string& what) {
    // Inside a transaction that could not begin (or has failed already) a statement would commit
    // on its own, apart from the rest: it never runs.
    if (txDepth_ > 0 && (txFailed_ || !db_ || sqlite3_get_autocommit(db_))) {
        txFailed_ = true;
        return SQLITE_ABORT;
    }
    if (txDepth_ == 0 && protocolSeen()) {
        s.finalize();
        renewConnection();
        s.prepareAgain(db_);
    }
    int rc = s.run();
    // Outside a transaction a statement that met a lock can simply run again; inside one the
    // whole transaction is what gets reported.
    for (int i = 1; i < options_.writeAttempts && txDepth_ == 0 && db_ && isLock(rc); ++i) {
        pause(options_.retryPauseMs);
        s.reset();
        rc = s.run();
    }
    // The locking protocol failed: like a lock, worth another try, but on a fresh connection
    // (this one would fail the same way, after seconds of SQLite's own retries).
    for (int i = 0; i < 2 && txDepth_ == 0 && db_ && !memoryOnly_ && isProtocol(rc); ++i) {
        s.finalize();
        if (i == 0)
            renewConnection();
        else
            fallBackToMemory("met the locking protocol error again");
        s.prepareAgain(db_);
        rc = s.run();
    }
    if (txDepth_ == 0 && isIoError(rc)) {
        // The disk said no at the commit, but part of the change may have reached it all the same:
        // what the file holds now is the answer.
        s.finalize();
        // The record in memory stays as the game changed it (the next write carries it).
        json record = settings_;
        const bool landed = rereadFile();
        settings_ = std::move(record);
        if (landed) {
            eng::logError("save: " + what + " met a disk error (" + describe(rc) +
                          "), yet it is in the file");
            rc = SQLITE_OK;
        }
    }
    wrote(rc, what);
    return rc;
}

void dbManager::wrote(int rc, const std::string& what) {
    if (rc == SQLITE_OK) {
        if (txDepth_ == 0) failureTold_ = false;
        return;
    }
    if (!db_) return; // closed at exit: nothing is written any more
    eng::logError("save: " + what + " failed: " + describe(rc));
    if (txDepth_ > 0) {
        txFailed_ = true;
        txWriteFailed_ = true;
        return;
    }
    if (!failureTold_ && !opening_) {
        failureTold_ = true;
        tellPlayer(saveFailedKey);
    }
}

// Everything the game keeps in the file, as one text: two readings differ exactly when the file
// changed between them.
std::string dbManager::fingerprint() const {
    std::string all;
    for (const char* sql :
         {"PRAGMA user_version", "SELECT * FROM settingsTable ORDER BY rowid",
          "SELECT * FROM itemTable ORDER BY rowid", "SELECT * FROM friendsTable ORDER BY rowid",
          "SELECT * FROM dailySalesTable ORDER BY rowid", "SELECT * FROM purchaseTable ORDER BY rowid",
          "SELECT * FROM couponTable ORDER BY rowid"}) {
        Stmt s(db_, sql);
        int rc;
        while ((rc = s.step()) == SQLITE_ROW) {
            for (int c = 0, n = s.columns(); c < n; ++c)
                all += s.textOr(c, "\x01null") + '\x02';
            all += '\x03';
        }
        all += std::to_string(rc) + '\x04';
    }
    return all;
}

bool dbManager::rereadFile() {
    if (!db_ || memoryOnly_) return false;
    const std::string before = fingerprint();
    // Closed without the checkpoint a last connection makes, which would settle the log by what
    // this connection believes; opened again, SQLite reads the log as the disk has it.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    std::string what;
    int rc = connect(what);
    if (rc == SQLITE_OK && loadSettings(rc) == Loaded::Ok) {
        repairSettings();
        const bool changed = fingerprint() != before;
        eng::logWarn(std::string("save: read again after a disk error; the change is ") +
                     (changed ? "in the file" : "not in the file"));
        return changed;
    }
    // Not even readable now: play on with the copy in memory, as at a start that meets this.
    std::string why;
    classify(rc, what.empty() ? "settings record cannot be read" : what, why);
    playInMemory(why, true);
    return false;
}

bool dbManager::protocolSeen() const {
    return db_ && !memoryOnly_ && Stmt::protocolFailures().count(db_) > 0;
}

bool dbManager::renewConnection() {
    eng::logWarn("save: the file's locks failed (locking protocol); opening it again");
    std::string what;
    const int rc = connect(what);
    if (rc == SQLITE_OK) return true;
    std::string why;
    classify(rc, what, why);
    fallBackToMemory(why);
    return false;
}

void dbManager::fallBackToMemory(const std::string& why) {
    // The record in memory is the run's own; the copy of the file may be older.
    json record = settings_;
    playInMemory(why, true);
    settings_ = std::move(record);
    saveSettings();
}

// ---------------------------------------------------------------- transactions

bool dbManager::beginTransaction() {
    if (txDepth_ > 0) {
        ++txDepth_;
        return !txFailed_;
    }
    if (protocolSeen()) renewConnection();
    auto begin = [this] {
        int rc = exec("BEGIN IMMEDIATE");
        for (int i = 1; i < options_.writeAttempts && db_ && isLock(rc); ++i) {
            pause(options_.retryPauseMs);
            rc = exec("BEGIN IMMEDIATE");
        }
        return rc;
    };
    int rc = begin();
    // As in write(): a fresh connection, and the memory copy if even that fails the same way.
    for (int i = 0; i < 2 && db_ && !memoryOnly_ && isProtocol(rc); ++i) {
        if (i == 0)
            renewConnection();
        else
            fallBackToMemory("met the locking protocol error again");
        rc = begin();
    }
    txDepth_ = 1;
    txFailed_ = false;
    txWriteFailed_ = false;
    txSnapshot_ = settings_;
    if (rc != SQLITE_OK) {
        // Failed as a whole, before any write: the writes inside are skipped (see write()).
        if (db_) eng::logError("save: cannot start a transaction: " + describe(rc));
        txFailed_ = true;
        txWriteFailed_ = db_ != nullptr;
    }
    return !txFailed_;
}

bool dbManager::endTransaction(bool commit) {
    if (txDepth_ == 0) return false;
    if (!commit) txFailed_ = true;
    if (--txDepth_ > 0) return !txFailed_;
    bool ok = !txFailed_;
    bool reread = false;
    if (ok) {
        int rc = exec("COMMIT");
        for (int i = 1; i < options_.writeAttempts && isLock(rc); ++i) {
            pause(options_.retryPauseMs);
            rc = exec("COMMIT");
        }
        if (rc != SQLITE_OK) {
            eng::logError("save: cannot commit: " + describe(rc));
            ok = false;
            txWriteFailed_ = true;
            reread = isIoError(rc);
        }
    }
    if (!ok && db_ && !sqlite3_get_autocommit(db_)) exec("ROLLBACK");
    // The transaction is over from here on: reading the file again may open it anew.
    auto snapshot = std::move(txSnapshot_);
    auto settled = std::move(txSettled_);
    const bool writeFailed = txWriteFailed_;
    txSnapshot_ = json();
    txSettled_.clear();
    txFailed_ = false;
    txWriteFailed_ = false;
    if (reread) {
        // A failed sync (or write) at the commit leaves the file's state unknown, not rolled
        // back: the log may hold the whole transaction, which the next start would find. The
        // file is read again, and what it holds is what the game goes on with.
        ok = rereadFile();
        if (ok) eng::logError("save: the transaction is in the file all the same");
    } else if (!ok) {
        settings_ = std::move(snapshot);
    }
    if (ok) {
        failureTold_ = false;
    } else if (writeFailed && db_ && !memoryOnly_ && !failureTold_ && !opening_) {
        failureTold_ = true;
        tellPlayer(saveFailedKey);
    }
    // Last, with the transaction closed: a callback may write again.
    for (auto& fn : settled)
        fn(ok);
    return ok;
}

void dbManager::whenSettled(std::function<void(bool)> fn) {
    if (!fn) return;
    if (txDepth_ == 0) {
        fn(true);
        return;
    }
    txSettled_.push_back(std::move(fn));
}

dbManager::Transaction::Transaction(dbManager& db) : db_(&db) {
    db_->beginTransaction();
}

dbManager::Transaction::~Transaction() {
    if (!done_) db_->endTransaction(false);
}

bool dbManager::Transaction::commit() {
    if (done_) return result_;
    done_ = true;
    result_ = db_->endTransaction(true);
    return result_;
}

void dbManager::Transaction::fail() {
    if (!done_) db_->txFailed_ = true;
}

bool dbManager::Transaction::ok() const {
    return !done_ ? !db_->txFailed_ : result_;
}

bool dbManager::transaction(const std::function<bool()>& body) {
    Transaction t(*this);
    if (!body()) t.fail(); // a throw unwinds through ~Transaction, which rolls back
    return t.commit();
}

// ---------------------------------------------------------------- opening

// A result code for the log, followed by what it means in words: what was done, or why not.
static std::string inWords(int rc, const std::string& done, sqlite3* db) {
    const char* why = db && sqlite3_errcode(db) == rc ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return std::to_string(rc) + " (" + (rc == SQLITE_OK ? done : std::string("failed: ") + why) + ")";
}

bool dbManager::ensureTable(const char* name, const char* createSql, int& rc) {
    if (rc != SQLITE_OK) return false;
    Stmt look(db_, "SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?");
    look.bind(1, std::string_view(name));
    const int found = look.step();
    if (found == SQLITE_ROW) return false;
    if (found != SQLITE_DONE) {
        rc = found;
        return false;
    }
    rc = exec(createSql);
    eng::logInfo("create db: " + inWords(rc, std::string("the save's table ") + name + " is made", db_));
    return rc == SQLITE_OK;
}

int dbManager::ensureTables() {
    // Each table with its seed rows is one transaction, so a start killed half-way reseeds cleanly.
    // Runs before the transaction machinery is of use, so it reports its first failure itself.
    auto group = [this](const std::function<void(int&)>& body) {
        int rc = exec("BEGIN IMMEDIATE");
        if (rc != SQLITE_OK) return rc;
        body(rc);
        if (rc == SQLITE_OK) rc = exec("COMMIT");
        if (rc != SQLITE_OK && db_ && !sqlite3_get_autocommit(db_)) exec("ROLLBACK");
        return rc;
    };
    auto run = [](int& rc, Stmt& s) {
        if (rc == SQLITE_OK) rc = s.run();
    };
    int rc = group([&](int& r) {
        if (ensureTable("friendsTable", kFriendsTable, r))
            r = exec("CREATE UNIQUE INDEX id_index ON friendsTable (id)");
        if (ensureTable("settingsTable", kSettingsTable, r)) {
            Stmt s(db_, "INSERT INTO settingsTable (id, settings) VALUES (1, ?)");
            s.bind(1, dumpJson(json{{"totalCash", initialMoney_}}));
            run(r, s);
        }
    });
    if (rc != SQLITE_OK) return rc;
    return group([&](int& r) {
        ensureTable("dailySalesTable", kDailySalesTable, r);
        if (ensureTable("itemTable", kItemTable, r)) {
            for (const auto& [id, type] : startingItems()) {
                Stmt s(db_, "INSERT INTO itemTable (itemId, type, inUse) VALUES (?, ?, 1)");
                s.bind(1, id).bind(2, type);
                run(r, s);
            }
        }
        ensureTable("couponTable", kCouponTable, r);
        // Whatever the version says: a file that claims version 3 without it could never credit a pack.
        ensureTable("purchaseTable", kPurchaseTable, r);
    });
}

dbManager::Loaded dbManager::loadSettings(int& rc) {
    settings_ = json::object();
    bool any = false;
    {
        // Sized without being read: a blob handle knows the value's length from the row's header.
        Stmt rows(db_, "SELECT rowid FROM settingsTable");
        while (rows.step() == SQLITE_ROW) {
            sqlite3_blob* blob = nullptr;
            if (sqlite3_blob_open(db_, "main", "settingsTable", "settings", rows.integer(0), 0, &blob) !=
                SQLITE_OK) {
                sqlite3_blob_close(blob);
                continue; // not text (a number, NULL): small, and judged below
            }
            const int bytes = sqlite3_blob_bytes(blob);
            sqlite3_blob_close(blob);
            if (bytes > kMaxRecordBytes) return Loaded::Oversized;
        }
    }
    {
        Stmt s(db_, "SELECT settings FROM settingsTable ORDER BY id");
        while ((rc = s.step()) == SQLITE_ROW) {
            any = true;
            auto text = s.text(0);
            json j = text ? parseSaved(*text) : json(json::value_t::discarded);
            if (!j.is_object()) return Loaded::Undecodable;
            for (auto& [k, v] : j.items())
                settings_[k] = std::move(v);
        }
    }
    if (rc != SQLITE_DONE) return Loaded::Failed;
    rc = SQLITE_OK;
    if (!any) {
        // Only the record is gone: the items and days are good, and the player restarts from the
        // starting money rather than from nothing.
        eng::logWarn("save: the settings record is missing; it starts again from the starting money");
        settings_ = json{{"totalCash", initialMoney_}};
        Stmt s(db_, "INSERT OR REPLACE INTO settingsTable (id, settings) VALUES (1, ?)");
        s.bind(1, dumpJson(settings_));
        rc = s.run();
        if (rc != SQLITE_OK) return Loaded::Failed;
    }
    return Loaded::Ok;
}

void dbManager::repairSettings() {
    std::vector<std::string> repaired;
    auto note = [&](const char* key) { repaired.emplace_back(key); };
    // A whole number within [lo, hi] (clamped), or `fallback` (absent: erased) for a wrong type.
    auto number = [&](const char* key, long long lo, long long hi, std::optional<long long> fallback) {
        auto it = settings_.find(key);
        if (it == settings_.end()) return;
        const auto v = clampedWhole(*it, lo, hi);
        if (!v && !fallback) {
            settings_.erase(it);
            note(key);
            return;
        }
        const long long want = v ? *v : *fallback;
        const bool same = it->is_number_unsigned() ? want >= 0 && it->get<unsigned long long>() ==
                                                                      static_cast<unsigned long long>(want)
                                                   : it->is_number_integer() && it->get<long long>() == want;
        if (!same) {
            *it = want;
            note(key);
        }
    };
    number("totalCash", -kMaxMoney, kMaxMoney, initialMoney_);
    number("totalEarning", -kMaxMoney, kMaxMoney, 0);
    number("appRunCount", 0, 1'000'000'000, 0);
    number("enterTime", 0, 1000, std::nullopt);
    for (const char* key : {"fbPost", "twitterPost"}) {
        auto it = settings_.find(key);
        if (it == settings_.end() || (it->is_boolean() && !it->get<bool>())) continue;
        if (!wholeWithin(*it, -kMaxStamp, kMaxStamp)) {
            settings_.erase(it);
            note(key);
        }
    }
    if (auto it = settings_.find("tutorials");
        it != settings_.end() && !it->is_array() && !(it->is_object() && it->empty())) {
        settings_.erase(it);
        note("tutorials");
    }

    // The streak as a whole: any part of it damaged and it starts again, so the reward screen is
    // never built from half a record.
    bool streakOk = true;
    if (auto it = settings_.find("rewardDay"); it != settings_.end() && !wholeWithin(*it, 0, 5))
        streakOk = false;
    if (auto it = settings_.find("rewards"); it != settings_.end() && !isRewardList(decodedMember(*it)))
        streakOk = false;
    if (auto it = settings_.find("lastRun"); it != settings_.end() && !dateOf(decodedMember(*it))) {
        settings_.erase(it);
        streakOk = false;
    }
    if (!streakOk) {
        settings_.erase("rewardDay");
        settings_.erase("rewards");
        note("reward streak");
    }
    if (repaired.empty()) return;
    std::string list;
    for (const auto& k : repaired)
        list += (list.empty() ? "" : ", ") + k;
    eng::logWarn("save: repaired damaged settings values: " + list);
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
        Transaction t(*this);
        if (!t.ok()) return; // statements run outside it would each commit alone
        // A column that is already there is only logged, as on the first release.
        eng::logInfo("add column firstName: " + inWords(exec("ALTER TABLE friendsTable ADD COLUMN firstName"),
                                                        "friends now keep a first name", db_));
        eng::logInfo("add column lastName: " + inWords(exec("ALTER TABLE friendsTable ADD COLUMN lastName"),
                                                       "friends now keep a last name", db_));
        wrote(exec("PRAGMA user_version = 1"), "recording the schema version");
        if (!t.commit()) return;
        version = 1;
    }
    if (version == 1) {
        Transaction t(*this);
        if (!t.ok()) return; // statements run outside it would each commit alone
        if (getDay() > 1) setGameStarted(true);
        wrote(exec("PRAGMA user_version = 2"), "recording the schema version");
        if (!t.commit()) return;
        version = 2;
    }
    if (version == 2) {
        Transaction t(*this);
        if (!t.ok()) return; // statements run outside it would each commit alone
        wrote(exec(kPurchaseTable), "creating the table of store transactions");
        wrote(exec("PRAGMA user_version = 3"), "recording the schema version");
        t.commit();
    }
}

// ---------------------------------------------------------------- settings record

bool dbManager::saveSettings() {
    Stmt s(db_, "INSERT OR REPLACE INTO settingsTable (id, settings) VALUES (1, ?)");
    s.bind(1, dumpJson(settings_));
    return write(s, "writing the settings record") == SQLITE_OK;
}

std::optional<long long> dbManager::wholeNumber(const char* key, long long lo, long long hi) const {
    auto it = settings_.find(key);
    if (it == settings_.end()) return std::nullopt;
    return clampedWhole(*it, lo, hi);
}

bool dbManager::flagIs(const char* key, bool value) const {
    auto it = settings_.find(key);
    return it != settings_.end() && it->is_boolean() && it->get<bool>() == value;
}

long long dbManager::getTotalCash() const {
    return wholeNumber("totalCash", -kMaxMoney, kMaxMoney).value_or(0);
}

bool dbManager::saveTotalCash(long long amount) {
    settings_["totalCash"] = clampMoney(amount);
    return saveSettings();
}

bool dbManager::addCash(long long amount) {
    settings_["totalCash"] = addMoney(getTotalCash(), amount);
    return saveSettings();
}

bool dbManager::addTotalEarning(long long amount) {
    settings_["totalEarning"] = addMoney(getTotalEarning(), amount);
    return saveSettings();
}

long long dbManager::getTotalEarning() const {
    return wholeNumber("totalEarning", -kMaxMoney, kMaxMoney).value_or(0);
}

std::optional<DateRecord> dbManager::getLastRun() const {
    auto it = settings_.find("lastRun");
    if (it == settings_.end()) return std::nullopt;
    return dateOf(decodedMember(*it));
}

bool dbManager::setLastRun(const DateRecord& date) {
    settings_["lastRun"] = dumpJson(json{{"year", date.year}, {"month", date.month}, {"day", date.day}});
    return saveSettings();
}

long long dbManager::getRewardDay() const {
    auto it = settings_.find("rewardDay");
    if (it == settings_.end()) return 0;
    return wholeWithin(*it, 0, 5).value_or(0);
}

bool dbManager::setRewardDay(long long day) {
    settings_["rewardDay"] = day;
    return saveSettings();
}

json dbManager::getPreviousRewards() const {
    auto it = settings_.find("rewards");
    if (it == settings_.end()) return json::array();
    json j = decodedMember(*it);
    return isRewardList(j) ? j : json::array();
}

bool dbManager::saveRewards(const json& list) {
    settings_["rewards"] = dumpJson(list.is_array() ? list : json::array());
    return saveSettings();
}

bool dbManager::insertOwnInfo(const std::optional<std::string>& id, const std::optional<std::string>& name,
                              const std::optional<std::string>& gender) {
    settleLoginRewarded();
    if (id) settings_["ownId"] = *id;
    if (name) settings_["ownName"] = *name;
    if (gender) settings_["ownGender"] = *gender;
    return saveSettings();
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

bool dbManager::setPost(std::string_view platform) {
    const char* key = platform == "facebook" ? "fbPost" : platform == "twitter" ? "twitterPost" : nullptr;
    if (!key) return false;
    const long long today = static_cast<long long>(todayStamp());
    if (wholeNumber(key, -kMaxStamp, kMaxStamp) == today) return false;
    // The stamp and the money in one transaction, so a failure gives the reward back whole; the
    // player hears of the reward only once it is kept.
    Transaction t(*this);
    settings_[key] = today;
    settings_["totalCash"] = addMoney(getTotalCash(), 1000);
    if (saveSettings())
        whenSettled([this](bool kept) {
            if (kept && toast_) toast_("You are rewarded G$1,000!");
        });
    return t.commit();
}

bool dbManager::isFacebookLiked() const {
    return flagIs("isFacebookLiked", true);
}
bool dbManager::isTwitterLiked() const {
    return flagIs("isTwitterLiked", true);
}

bool dbManager::setFacebookLiked() {
    settings_["isFacebookLiked"] = true;
    return saveSettings();
}

bool dbManager::setTwitterLiked() {
    settings_["isTwitterLiked"] = true;
    return saveSettings();
}

bool dbManager::isTutorialRan(long long prompt) const {
    auto it = settings_.find("tutorials");
    if (it == settings_.end() || !it->is_array()) return false;
    for (const auto& v : *it)
        if (v.is_number() && v.get<double>() == static_cast<double>(prompt)) return true;
    return false;
}

bool dbManager::setTutorialRan(long long prompt) {
    auto it = settings_.find("tutorials");
    // An empty object is how an empty list may have been written; take it as one.
    if (it == settings_.end() || !it->is_array()) settings_["tutorials"] = json::array();
    if (isTutorialRan(prompt)) return true;
    settings_["tutorials"].push_back(prompt);
    return saveSettings();
}

std::optional<long long> dbManager::getEnterTime() const {
    return wholeNumber("enterTime", 0, 1000);
}

bool dbManager::incrementEnter() {
    settings_["enterTime"] = std::min<long long>(getEnterTime().value_or(0) + 1, 1000);
    return saveSettings();
}

bool dbManager::setEnterCount(long long count) {
    settings_["enterTime"] = std::clamp<long long>(count, 0, 1000);
    return saveSettings();
}

bool dbManager::isAdRemoved() const {
    return flagIs("isAdRemoved", true);
}

bool dbManager::setAdRemoved() {
    settings_["isAdRemoved"] = true;
    return saveSettings();
}

bool dbManager::isSoundOn() const {
    return !flagIs("isSoundOn", false);
}
bool dbManager::isMusicOn() const {
    return !flagIs("isMusicOn", false);
}

bool dbManager::setSound(std::string_view value) {
    if (value == "on")
        settings_["isSoundOn"] = true;
    else if (value == "off")
        settings_["isSoundOn"] = false;
    return saveSettings();
}

bool dbManager::setMusic(std::string_view value) {
    settings_["isMusicOn"] = value == "on";
    return saveSettings();
}
bool dbManager::isFullScreen() const {
    return flagIs("isFullScreen", true);
}
bool dbManager::setFullScreen(bool on) {
    if (isFullScreen() == on) return true;
    settings_["isFullScreen"] = on;
    return saveSettings();
}

std::optional<std::string> dbManager::getUserLanguage() const {
    auto it = settings_.find("language");
    if (it == settings_.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

bool dbManager::setUserLanguage(const std::string& language) {
    settings_["language"] = language;
    return saveSettings();
}

bool dbManager::isGameStarted() const {
    return flagIs("isGameStarted", true);
}

bool dbManager::setGameStarted(bool started) {
    settings_["isGameStarted"] = started;
    return saveSettings();
}

bool dbManager::incrementAppRunCount() {
    settings_["appRunCount"] = std::min<long long>(getAppRunCount() + 1, 1'000'000'000);
    return saveSettings();
}

long long dbManager::getAppRunCount() {
    if (!settings_.contains("appRunCount")) settings_["appRunCount"] = 0;
    return wholeNumber("appRunCount", 0, 1'000'000'000).value_or(0);
}

bool dbManager::resetGame() {
    // One transaction: a reset killed half-way leaves the old game, never half of each.
    Transaction t(*this);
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
        write(del, "removing bought items");
    }
    {
        Stmt use(db_, "UPDATE itemTable SET inUse = 1");
        write(use, "equipping the starting items");
    }
    // A starting item can only be missing from a file damaged by hand; give it back.
    for (const auto& [id, type] : startingItems()) {
        Stmt s(db_, "INSERT OR IGNORE INTO itemTable (itemId, type, inUse) VALUES (?, ?, 1)");
        s.bind(1, id).bind(2, type);
        write(s, "restoring starting item " + id);
    }
    {
        Stmt days(db_, "DELETE FROM dailySalesTable");
        write(days, "removing the days");
    }
    return t.commit();
}

// ---------------------------------------------------------------- owned items

bool dbManager::addItem(const std::string& itemId, const std::string& type, bool) {
    Stmt s(db_, "INSERT OR REPLACE INTO itemTable (itemId, type, inUse) VALUES (?, ?, 0)");
    s.bind(1, itemId).bind(2, type);
    const int rc = write(s, "adding item " + itemId);
    if (rc != SQLITE_OK) return false;
    // Inside a transaction the row is only kept once the whole transaction is.
    whenSettled([itemId](bool kept) {
        if (kept)
            eng::logInfo("Success add item " +
                         inWords(SQLITE_OK, itemId + " is saved as the player's", nullptr));
        else
            eng::logWarn("adding item " + itemId + " was rolled back");
    });
    return true;
}

bool dbManager::setUseItem(const std::string& itemId, bool inUse) {
    Stmt s(db_, "UPDATE itemTable SET inUse = ? WHERE itemId = ?");
    s.bind(1, inUse ? 1LL : 0LL).bind(2, itemId);
    return write(s, "equipping item " + itemId) == SQLITE_OK;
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

bool dbManager::ownsItem(const std::string& itemId, const std::string& type) const {
    Stmt s(db_, "SELECT 1 FROM itemTable WHERE itemId = ? AND type = ?");
    s.bind(1, itemId).bind(2, type);
    return s.step() == SQLITE_ROW;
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

bool dbManager::insertFriends(const std::vector<FriendRecord>& friends) {
    // One commit for the whole import instead of one fsync per friend.
    Transaction t(*this);
    for (const auto& f : friends)
        insertFriendRow(f.id, f.name, f.birthday, f.firstName, f.lastName);
    settleLoginRewarded();
    settings_["facebookLogin"] = true;
    saveSettings();
    return t.commit();
}

bool dbManager::insertFriendRow(const std::string& id, const std::string& name,
                                const std::optional<std::string>& birthday,
                                const std::optional<std::string>& firstName,
                                const std::optional<std::string>& lastName) {
    friendRowsRead_ = false; // a replaced row gets a new row id
    Stmt s(db_, "INSERT OR REPLACE INTO friendsTable (id, name, birthday, spending, firstName, lastName) "
                "VALUES (?, ?, ?, 0, ?, ?)");
    s.bind(1, id).bind(2, name).bind(3, birthday.value_or("NULL"));
    s.bind(4, firstName.value_or("")).bind(5, lastName.value_or(""));
    if (write(s, "storing a friend") == SQLITE_OK) return true;
    eng::logWarn("Failed insert " + name);
    return false;
}

std::optional<FriendRow> dbManager::getFriendData(const std::string& id) const {
    Stmt s(db_, "SELECT id, name, birthday, spending, firstName, lastName FROM friendsTable WHERE id = ?");
    s.bind(1, id);
    if (s.step() != SQLITE_ROW) return std::nullopt;
    return FriendRow{s.textOr(0), s.text(1), s.text(2), clampMoney(s.integer(3)), s.text(4), s.text(5)};
}

std::optional<FriendRow>
dbManager::getRandomFriend(const std::function<std::size_t(std::size_t)>& pick) const {
    // Twice at most: a row gone since the ids were read (a write this object did not see) reads
    // them again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!friendRowsRead_ || attempt > 0) {
            friendRows_.clear();
            Stmt ids(db_, "SELECT rowid FROM friendsTable");
            while (ids.step() == SQLITE_ROW)
                friendRows_.push_back(ids.integer(0));
            friendRowsRead_ = true;
        }
        if (friendRows_.empty()) return std::nullopt;
        const std::size_t n = friendRows_.size();
        const std::size_t i = n == 1 ? 0 : std::min(pick(n), n - 1);
        Stmt s(db_, "SELECT id, name, birthday, spending FROM friendsTable WHERE rowid = ?");
        s.bind(1, friendRows_[i]);
        if (s.step() == SQLITE_ROW)
            return FriendRow{s.textOr(0),  s.text(1),   s.text(2), clampMoney(s.integer(3)),
                             std::nullopt, std::nullopt};
    }
    return std::nullopt;
}

bool dbManager::isEmpty() const {
    Stmt s(db_, "SELECT 1 FROM friendsTable LIMIT 1");
    return s.step() != SQLITE_ROW;
}

bool dbManager::increaseSpending(const std::string& id, long long amount) {
    // Summed as a real and clamped, so a huge stored value neither wraps nor turns into a float.
    Stmt s(db_,
           "UPDATE friendsTable SET spending = CAST(MAX(?2, MIN(?3, COALESCE(spending, 0) + ?1)) AS INTEGER) "
           "WHERE id = ?4");
    s.bind(1, clampMoney(amount)).bind(2, -kMaxMoney).bind(3, kMaxMoney).bind(4, id);
    return write(s, "adding a friend's spending") == SQLITE_OK;
}

bool dbManager::logout() {
    Transaction t(*this);
    settleLoginRewarded(); // before its traces go
    settings_["facebookLogin"] = false;
    for (const char* key : {"ownId", "ownName", "ownGender"})
        settings_.erase(key);
    saveSettings();
    friendRowsRead_ = false;
    {
        Stmt s(db_, "DELETE FROM friendsTable");
        const int removed = write(s, "removing the friends");
        eng::logInfo("Delete all friends status: " +
                     inWords(removed, "signed out: the friends are off the save", db_));
    }
    return t.commit(); // with no statement left open: a failed commit may reopen the file
}

std::vector<std::string> dbManager::getFriendIds() const {
    std::vector<std::string> ids;
    Stmt s(db_, "SELECT id FROM friendsTable");
    while (s.step() == SQLITE_ROW)
        ids.push_back(s.textOr(0));
    return ids;
}

bool dbManager::isLoginRewarded() const {
    auto it = settings_.find("loginRewarded");
    if (it != settings_.end() && it->is_boolean()) return it->get<bool>();
    // Saved before the flag existed: a save that is or was signed in has had it.
    return isFacebookLogin() || settings_.contains("ownId");
}

void dbManager::settleLoginRewarded() {
    // Written down before what a save from before the flag is judged by changes.
    auto it = settings_.find("loginRewarded");
    if (it == settings_.end() || !it->is_boolean()) settings_["loginRewarded"] = isLoginRewarded();
}

bool dbManager::claimLoginReward() {
    if (isLoginRewarded()) return false;
    settings_["loginRewarded"] = true;
    return saveSettings();
}

// ---------------------------------------------------------------- store transactions

bool dbManager::isTransactionCredited(const std::string& transactionId) const {
    Stmt s(db_, "SELECT 1 FROM purchaseTable WHERE transactionId = ?");
    s.bind(1, transactionId);
    return s.step() == SQLITE_ROW;
}

bool dbManager::recordTransaction(const std::string& transactionId, const std::string& productId,
                                  long long value) {
    Stmt s(db_,
           "INSERT INTO purchaseTable (transactionId, productId, value, creditedAt) VALUES (?, ?, ?, ?)");
    s.bind(1, transactionId)
        .bind(2, productId)
        .bind(3, clampMoney(value))
        .bind(4, static_cast<long long>(clock_()));
    return write(s, "recording a store transaction") == SQLITE_OK;
}

// ---------------------------------------------------------------- days and sales

long long dbManager::getDay() const {
    Stmt s(db_, "SELECT MAX(day) FROM dailySalesTable");
    if (s.step() != SQLITE_ROW || s.isNull(0)) return 1;
    // A hand-edited table may hold any day (2^63-1, or below 1): the next day stays in range.
    return std::clamp(s.integer(0), 0LL, kMaxDay - 1) + 1;
}

bool dbManager::insertDailySales(long long sales) {
    Stmt s(db_, "INSERT INTO dailySalesTable (sales) VALUES (?)");
    s.bind(1, clampMoney(sales));
    const int rc = write(s, "storing the day's sales");
    if (rc != SQLITE_OK) {
        eng::logInfo("insert daily sales: " + inWords(rc, "", db_));
        return false;
    }
    whenSettled([sales](bool kept) {
        if (kept)
            eng::logInfo("insert daily sales: " +
                         inWords(SQLITE_OK, "the day's takings of G$" + std::to_string(sales) + " are saved",
                                 nullptr));
        else
            eng::logWarn("insert daily sales: rolled back");
    });
    return true;
}

std::vector<DaySales> dbManager::getTopDaysSales(long long count) const {
    std::vector<DaySales> rows;
    if (count <= 0) return rows;
    Stmt s(db_, "SELECT day, sales FROM dailySalesTable ORDER BY day DESC LIMIT ?");
    s.bind(1, count);
    while (s.step() == SQLITE_ROW)
        rows.push_back({s.integer(0), clampMoney(s.integer(1))});
    return rows;
}

} // namespace grubbly
