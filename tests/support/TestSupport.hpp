/*
 * Each helper ties a resource to its own lifetime: the constructor creates the folder, swaps the
 * log sink or opens the connection, and the destructor undoes it. A RawDb on a file under a
 * TempDir should be declared after it, so the connection closes before the folder is deleted.
 */
#pragma once
// Shared bits of the data tests: a fresh folder per test, log capture, raw SQL access.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "engine/core/Log.hpp"

namespace testsupport {

struct TempDir {
    std::filesystem::path path;
    TempDir() {
        // mkdtemp overwrites the six X characters in place, so the template needs a writable
        // buffer.
        std::string tmpl = (std::filesystem::temp_directory_path() / "grubbly-data-XXXXXX").string();
        path = mkdtemp(tmpl.data());
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code overload reports failure without throwing, which matters inside a
        // destructor.
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path db() const { return path / "data.db"; }
};

inline std::string readAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Collects every log line while alive.
struct LogCapture {
    std::vector<std::string> lines;
    eng::LogSink previous;
    LogCapture() {
        // The sink holds this object's address, so the capture must stay where it was built.
        // Nested captures must end in reverse order to restore the right sink.
        previous = eng::setLogSink([this](eng::LogLevel, std::string_view m) { lines.emplace_back(m); });
    }
    ~LogCapture() { eng::setLogSink(previous); }
    bool contains(std::string_view needle) const {
        for (const auto& l : lines)
            if (l.find(needle) != std::string::npos) return true;
        return false;
    }
};

// A second, independent connection to a save file.
struct RawDb {
    sqlite3* db = nullptr;
    // sqlite3_open creates the database if the file does not exist.
    explicit RawDb(const std::filesystem::path& p) { sqlite3_open(p.c_str(), &db); }
    ~RawDb() { sqlite3_close(db); }
    int exec(const std::string& sql) { return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr); }
    // All rows, columns joined by '|', NULL shown as "<null>".
    std::vector<std::string> rows(const std::string& sql) {
        std::vector<std::string> out;
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) return {"<error>"};
        while (sqlite3_step(s) == SQLITE_ROW) {
            std::string row;
            for (int c = 0; c < sqlite3_column_count(s); ++c) {
                if (c) row += '|';
                // NULL is tested first because sqlite3_column_text returns a null pointer for it;
                // SELECT 1, NULL yields "1|<null>".
                if (sqlite3_column_type(s, c) == SQLITE_NULL)
                    row += "<null>";
                else
                    row.append(reinterpret_cast<const char*>(sqlite3_column_text(s, c)),
                               sqlite3_column_bytes(s, c));
            }
            out.push_back(row);
        }
        // An unfinalized statement would make sqlite3_close fail with SQLITE_BUSY.
        sqlite3_finalize(s);
        return out;
    }
    std::string one(const std::string& sql) {
        auto r = rows(sql);
        return r.empty() ? std::string("<none>") : r.front();
    }
};

} // namespace testsupport
