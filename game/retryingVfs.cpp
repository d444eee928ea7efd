#include "game/retryingVfs.hpp"

#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include <sqlite3.h>

namespace grubbly {

namespace {

struct File {
    sqlite3_file base;
    sqlite3_file* real; // right behind this struct, in the same allocation
};

sqlite3_file* real(sqlite3_file* f) {
    return reinterpret_cast<File*>(f)->real;
}

// One table of methods per table of the layer below (SQLite's file kinds differ in what they offer).
const sqlite3_io_methods* wrap(const sqlite3_io_methods* r) {
    static std::mutex m;
    // Never destroyed: a save closed by a static object's destructor at exit still goes through it.
    static auto& made = *new std::map<const sqlite3_io_methods*, std::unique_ptr<sqlite3_io_methods>>();
    std::lock_guard<std::mutex> lock(m);
    auto& w = made[r];
    if (w) return w.get();
    w = std::make_unique<sqlite3_io_methods>();
    w->iVersion = r->iVersion;
    w->xClose = [](sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); };
    w->xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
        return real(f)->pMethods->xRead(real(f), b, n, o);
    };
    w->xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
        return real(f)->pMethods->xWrite(real(f), b, n, o);
    };
    w->xTruncate = [](sqlite3_file* f, sqlite3_int64 s) { return real(f)->pMethods->xTruncate(real(f), s); };
    w->xSync = [](sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); };
    w->xFileSize = [](sqlite3_file* f, sqlite3_int64* s) { return real(f)->pMethods->xFileSize(real(f), s); };
    w->xLock = [](sqlite3_file* f, int l) { return real(f)->pMethods->xLock(real(f), l); };
    w->xUnlock = [](sqlite3_file* f, int l) { return real(f)->pMethods->xUnlock(real(f), l); };
    w->xCheckReservedLock = [](sqlite3_file* f, int* r) {
        return real(f)->pMethods->xCheckReservedLock(real(f), r);
    };
    w->xFileControl = [](sqlite3_file* f, int op, void* a) {
        return real(f)->pMethods->xFileControl(real(f), op, a);
    };
    w->xSectorSize = [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); };
    w->xDeviceCharacteristics = [](sqlite3_file* f) {
        return real(f)->pMethods->xDeviceCharacteristics(real(f));
    };
    if (r->iVersion >= 2) {
        w->xShmMap = [](sqlite3_file* f, int pg, int sz, int ext, void volatile** p) {
            return real(f)->pMethods->xShmMap(real(f), pg, sz, ext, p);
        };
        w->xShmLock = [](sqlite3_file* f, int ofst, int n, int flags) {
            int rc = real(f)->pMethods->xShmLock(real(f), ofst, n, flags);
            // A release cannot meet anyone else's lock: a failure is the system's, and passing.
            for (int i = 1; i <= 3 && rc != SQLITE_OK && (flags & SQLITE_SHM_UNLOCK); ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(i));
                rc = real(f)->pMethods->xShmLock(real(f), ofst, n, flags);
            }
            return rc;
        };
        w->xShmBarrier = [](sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); };
        w->xShmUnmap = [](sqlite3_file* f, int d) { return real(f)->pMethods->xShmUnmap(real(f), d); };
    }
    if (r->iVersion >= 3) {
        w->xFetch = [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) {
            return real(f)->pMethods->xFetch(real(f), o, n, p);
        };
        w->xUnfetch = [](sqlite3_file* f, sqlite3_int64 o, void* p) {
            return real(f)->pMethods->xUnfetch(real(f), o, p);
        };
    }
    return w.get();
}

struct Layer {
    std::string name;
    sqlite3_vfs vfs{};
    sqlite3_vfs* below = nullptr;
};

int openFile(sqlite3_vfs* vfs, const char* zName, sqlite3_file* f, int flags, int* outFlags) {
    auto* below = static_cast<Layer*>(vfs->pAppData)->below;
    auto* file = reinterpret_cast<File*>(f);
    std::memset(file, 0, sizeof(File));
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    const int rc = below->xOpen(below, zName, file->real, flags, outFlags);
    // No methods on a file that did not open: SQLite then never calls xClose on it.
    file->base.pMethods = file->real->pMethods ? wrap(file->real->pMethods) : nullptr;
    return rc;
}

} // namespace

const char* retryingVfs(const std::string& base) {
    static std::mutex m;
    // Registered with SQLite for the process's life, so never destroyed (see wrap()).
    static auto& layers = *new std::map<sqlite3_vfs*, std::unique_ptr<Layer>>();
    std::lock_guard<std::mutex> lock(m);
    // By what lies below now: a test may make its own layer SQLite's default at any time.
    sqlite3_vfs* below = sqlite3_vfs_find(base.empty() ? nullptr : base.c_str());
    if (!below) return base.empty() ? nullptr : base.c_str();
    auto& l = layers[below];
    if (l) return l->name.c_str();
    l = std::make_unique<Layer>();
    l->name = "grubbly-retrying-" + std::string(below->zName);
    l->below = below;
    l->vfs = *below;
    l->vfs.zName = l->name.c_str();
    l->vfs.szOsFile = static_cast<int>(sizeof(File)) + below->szOsFile;
    l->vfs.pAppData = l.get();
    l->vfs.xOpen = &openFile;
    l->vfs.pNext = nullptr;
    sqlite3_vfs_register(&l->vfs, 0);
    return l->name.c_str();
}

} // namespace grubbly
