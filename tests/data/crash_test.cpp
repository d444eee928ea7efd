// Killing the game at any instant must neither corrupt the save nor lose a change that was
// acknowledged. A child writes and reports each finished write through a pipe; the parent
// kills it at random moments and checks the file.
#include <csignal>
#include <random>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "game/dbManager.hpp"
#include "support/TestSupport.hpp"

using grubbly::dbManager;
using testsupport::RawDb;
using testsupport::TempDir;

namespace {

[[noreturn]] void writer(const std::filesystem::path& dir, long long start, int ackFd) {
    eng::setLogSink([](eng::LogLevel, std::string_view) {});
    dbManager db(dir, 4000);
    for (long long i = start;; ++i) {
        db.saveTotalCash(i);
        if (i % 7 == 0) db.insertDailySales(i);
        // Acknowledged only once the call has returned.
        if (write(ackFd, &i, sizeof i) != sizeof i) _exit(1);
    }
}

} // namespace

TEST(SaveDurability, RandomKillsNeverCorruptOrLoseAcknowledgedWrites) {
    TempDir dir;
    std::mt19937 rng(12345);
    long long cash = -1; // what the file held after the previous round
    long long next = 1;  // first value the next writer writes
    long long ackedDays = 0;
    long long acks = 0;
    constexpr int kills = 40;
    for (int round = 0; round < kills; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            writer(dir.path, next, fds[1]);
        }
        close(fds[1]);
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(500, 40000)(rng)));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        long long v;
        long long lastAck = -1;
        while (read(fds[0], &v, sizeof v) == sizeof v) {
            lastAck = v;
            ++acks;
            if (v % 7 == 0) ++ackedDays;
        }
        close(fds[0]);

        {
            RawDb raw(dir.db());
            ASSERT_EQ(raw.one("PRAGMA integrity_check"), "ok") << "round " << round;
        }
        dbManager db(dir.path, 4000);
        ASSERT_FALSE(db.movedAside()) << "round " << round;
        const long long now = db.getTotalCash();
        // The last acknowledged value, or the one write that was in flight when the kill came.
        const long long base = lastAck >= 0 ? lastAck : cash;
        if (base >= 0) {
            EXPECT_TRUE(now == base || now == base + 1) << "round " << round << " cash " << now;
        }
        EXPECT_GE(db.getDay() - 1, ackedDays) << "round " << round;
        if (cash >= 0 || lastAck >= 0 || now != 4000) { // 4000 alone is the untouched seed
            cash = now;
            next = now + 1;
        }
    }
    EXPECT_GT(acks, 0) << "the writer never got a write through";
}
