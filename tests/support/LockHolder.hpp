#pragma once
// A second process holding the save's lock (tests/fakes/lock_holder.cpp), started and waited for:
// once the constructor returns the lock is held, until `ms` have passed or release().
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

class LockHolder {
  public:
    LockHolder(const std::filesystem::path& dataDb, int ms, bool exclusive = false) {
        int out[2];
        if (pipe(out) != 0) return;
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&fa, out[0]);
        const std::string prog = std::string(GRUBBLY_TEST_BINARY_DIR) + "/tests/grubbly_lock_holder";
        const std::string db = dataDb.string(), time = std::to_string(ms);
        const char* mode = exclusive ? "exclusive" : "immediate";
        char* argv[] = {const_cast<char*>(prog.c_str()), const_cast<char*>(db.c_str()),
                        const_cast<char*>(time.c_str()), const_cast<char*>(mode), nullptr};
        if (posix_spawn(&pid_, prog.c_str(), &fa, nullptr, argv, environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&fa);
        close(out[1]);
        char buf[16] = {};
        size_t got = 0;
        while (got < sizeof buf - 1) {
            const ssize_t n = read(out[0], buf + got, 1);
            if (n <= 0 || buf[got] == '\n') break;
            ++got;
        }
        close(out[0]);
        held_ = std::string(buf, got) == "held";
    }
    ~LockHolder() { release(); }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    bool held() const { return held_; }
    // Lets go at once (the process ends and the system drops its locks).
    void release() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
    }
    // Waits for the holder to let go by itself.
    void wait() {
        if (pid_ <= 0) return;
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
    }

  private:
    pid_t pid_ = -1;
    bool held_ = false;
};

} // namespace testsupport
