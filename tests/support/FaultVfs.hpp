#pragma once
// A SQLite VFS over the system's default one that counts the save's write barriers and can make
// writes fail as a full disk does. Hand its name to the save through SaveOptions::vfs:
//
//   auto& vfs = testsupport::FaultVfs::get();
//   vfs.reset();
//   grubbly::SaveOptions o;
//   o.vfs = testsupport::FaultVfs::name;
//   grubbly::dbManager db(dir, 4000, o);
//   vfs.failWrites = true;           // every later write reports SQLITE_FULL (ENOSPC)
//   vfs.onSync = [](int n) { ... };  // before fsync number n (from 1); a forked child may _exit here
//   vfs.failSyncAt = n;              // fsync number n reports an I/O error without syncing (what
//                                    // was written stays where the system put it, as after EIO)
//   vfs.onWriteLock = [](int n) { ... }; // before the save asks for the write lock the n-th time
//   vfs.loseReadUnlockAt = n;        // the n-th release of a reader's lock fails (EIO at fcntl):
//                                    // the system keeps the lock, SQLite hears "busy"; and the
//   vfs.readUnlocksLost = k;         // k-1 tries after it too
//
// Only the files the save opens through this VFS are affected. Code that cannot be handed
// options (a whole game booted by a test harness) goes through it after makeDefault(); undo with
// restoreDefault(). Not thread-safe (nor is the game).
#include <cstring>
#include <functional>

#include <sqlite3.h>

namespace testsupport {

class FaultVfs {
  public:
    static constexpr const char* name = "grubbly-fault";

    int syncs = 0;           // fsyncs so far (xSync on any file)
    int writes = 0;          // writes so far
    bool failWrites = false; // every write fails with SQLITE_FULL
    int failWriteAt = 0;     // only write number N (from 1) fails; 0 = none
    int failed = 0;          // writes made to fail so far
    int failSyncAt = 0;      // only fsync number N (from 1) fails; 0 = none
    int syncsFailed = 0;     // fsyncs made to fail so far
    int writeLocks = 0;      // write locks asked for so far (one per transaction or lone write)
    int readUnlocks = 0;     // readers' locks released so far
    int loseReadUnlockAt = 0;
    int readUnlocksLost = 1;
    std::function<void(int)> onSync;
    std::function<void(int)> onWriteLock;

    static FaultVfs& get() {
        static FaultVfs v;
        return v;
    }
    void makeDefault() { sqlite3_vfs_register(&vfs_, 1); }
    void restoreDefault() { sqlite3_vfs_register(real_, 1); }
    void reset() {
        syncs = writes = failed = syncsFailed = writeLocks = readUnlocks = loseReadUnlockAt = 0;
        readUnlocksLost = 1;
        failWrites = false;
        failWriteAt = failSyncAt = 0;
        onSync = nullptr;
        onWriteLock = nullptr;
    }

  private:
    struct File {
        sqlite3_file base;
        sqlite3_file* real; // lives right behind this struct, in the same allocation
    };

    sqlite3_vfs vfs_{};
    sqlite3_vfs* real_ = nullptr;
    sqlite3_io_methods methods_{};

    static sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

    FaultVfs() {
        real_ = sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        vfs_.zName = name;
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        vfs_.pAppData = this;
        vfs_.xOpen = &FaultVfs::open;
        vfs_.pNext = nullptr;

        methods_.iVersion = 3;
        methods_.xClose = [](sqlite3_file* f) {
            int rc = real(f)->pMethods ? real(f)->pMethods->xClose(real(f)) : SQLITE_OK;
            return rc;
        };
        methods_.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
            return real(f)->pMethods->xRead(real(f), b, n, o);
        };
        methods_.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
            auto& v = get();
            ++v.writes;
            if (v.failWrites || v.writes == v.failWriteAt) {
                ++v.failed;
                return SQLITE_FULL;
            }
            return real(f)->pMethods->xWrite(real(f), b, n, o);
        };
        methods_.xTruncate = [](sqlite3_file* f, sqlite3_int64 s) {
            return real(f)->pMethods->xTruncate(real(f), s);
        };
        methods_.xSync = [](sqlite3_file* f, int flags) {
            auto& v = get();
            ++v.syncs;
            if (v.onSync) v.onSync(v.syncs);
            if (v.syncs == v.failSyncAt) {
                ++v.syncsFailed;
                return SQLITE_IOERR_FSYNC;
            }
            return real(f)->pMethods->xSync(real(f), flags);
        };
        methods_.xFileSize = [](sqlite3_file* f, sqlite3_int64* s) {
            return real(f)->pMethods->xFileSize(real(f), s);
        };
        methods_.xLock = [](sqlite3_file* f, int l) { return real(f)->pMethods->xLock(real(f), l); };
        methods_.xUnlock = [](sqlite3_file* f, int l) { return real(f)->pMethods->xUnlock(real(f), l); };
        methods_.xCheckReservedLock = [](sqlite3_file* f, int* r) {
            return real(f)->pMethods->xCheckReservedLock(real(f), r);
        };
        methods_.xFileControl = [](sqlite3_file* f, int op, void* a) {
            return real(f)->pMethods->xFileControl(real(f), op, a);
        };
        methods_.xSectorSize = [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); };
        methods_.xDeviceCharacteristics = [](sqlite3_file* f) {
            return real(f)->pMethods->xDeviceCharacteristics(real(f));
        };
        methods_.xShmMap = [](sqlite3_file* f, int pg, int sz, int ext, void volatile** p) {
            return real(f)->pMethods->xShmMap(real(f), pg, sz, ext, p);
        };
        methods_.xShmLock = [](sqlite3_file* f, int o, int n, int fl) {
            // Offset 0 of the log's shared memory is its one write lock.
            if (o == 0 && n == 1 && fl == (SQLITE_SHM_LOCK | SQLITE_SHM_EXCLUSIVE)) {
                auto& v = get();
                ++v.writeLocks;
                if (v.onWriteLock) v.onWriteLock(v.writeLocks);
            }
            // Offsets 3 to 7 are the readers' marks.
            if (o >= 3 && (fl & SQLITE_SHM_UNLOCK)) {
                auto& v = get();
                ++v.readUnlocks;
                if (v.loseReadUnlockAt && v.readUnlocks >= v.loseReadUnlockAt &&
                    v.readUnlocks < v.loseReadUnlockAt + v.readUnlocksLost)
                    return SQLITE_BUSY;
            }
            return real(f)->pMethods->xShmLock(real(f), o, n, fl);
        };
        methods_.xShmBarrier = [](sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); };
        methods_.xShmUnmap = [](sqlite3_file* f, int d) { return real(f)->pMethods->xShmUnmap(real(f), d); };
        methods_.xFetch = [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) {
            return real(f)->pMethods->xFetch(real(f), o, n, p);
        };
        methods_.xUnfetch = [](sqlite3_file* f, sqlite3_int64 o, void* p) {
            return real(f)->pMethods->xUnfetch(real(f), o, p);
        };
        sqlite3_vfs_register(&vfs_, 0);
    }

    static int open(sqlite3_vfs* vfs, const char* zName, sqlite3_file* f, int flags, int* outFlags) {
        auto* self = static_cast<FaultVfs*>(vfs->pAppData);
        auto* file = reinterpret_cast<File*>(f);
        std::memset(file, 0, sizeof(File));
        file->real = reinterpret_cast<sqlite3_file*>(file + 1);
        const int rc = self->real_->xOpen(self->real_, zName, file->real, flags, outFlags);
        // No methods on a file that did not open: SQLite then never calls xClose on it.
        file->base.pMethods = file->real->pMethods ? &self->methods_ : nullptr;
        return rc;
    }
};

} // namespace testsupport
