// Another process on the save: holds a write transaction (or, with "exclusive", the whole file)
// for the time asked, as a second copy of the game or a backup tool would.
//
//   grubbly_lock_holder DATA_DB MS [immediate|exclusive]
//
// Prints "held" once the lock is taken (so the caller knows when to go on), "busy" if it could not
// be taken within two seconds; ends early on SIGTERM, releasing the lock.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <sqlite3.h>

namespace {
volatile std::sig_atomic_t stop = 0;
}

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s DATA_DB MS [immediate|exclusive]\n", argv[0]);
        return 2;
    }
    std::signal(SIGTERM, [](int) { stop = 1; });
    const bool exclusive = argc > 3 && std::strcmp(argv[3], "exclusive") == 0;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::printf("cannot open\n");
        return 1;
    }
    sqlite3_busy_timeout(db, 2000);
    if (exclusive) sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);
    const char* begin = exclusive ? "BEGIN EXCLUSIVE; UPDATE itemTable SET inUse = inUse"
                                  : "BEGIN IMMEDIATE; UPDATE itemTable SET inUse = inUse";
    if (sqlite3_exec(db, begin, nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::printf("busy\n");
        std::fflush(stdout);
        sqlite3_close(db);
        return 1;
    }
    std::printf("held\n");
    std::fflush(stdout);
    const long ms = std::strtol(argv[2], nullptr, 10);
    for (long waited = 0; waited < ms && !stop; waited += 10) {
        const timespec ten{0, 10'000'000};
        nanosleep(&ten, nullptr);
    }
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return 0;
}
