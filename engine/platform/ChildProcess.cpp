/*
 * Starts programs with posix_spawnp and polls them for output and exit. run() puts a started child
 * into children_, and a failed start straight into ready_. Each update() drains the pipes, moves
 * children that ended or ran out of time to ready_, and then calls back everything that was
 * waiting there.
 */
#include "engine/platform/ChildProcess.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

extern char** environ;

namespace eng {

namespace {

constexpr std::size_t kOutputCap = 4096;

double steadyMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A child ended by a signal has no exit status: exitCode stays -1 while started is true, so ok()
// is false.
ProcessResult exitResult(int status) {
    ProcessResult r;
    r.started = true;
    if (WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
    return r;
}

} // namespace

ChildProcesses::ChildProcesses(double timeoutMs) : timeoutMs_(timeoutMs) {}

ChildProcesses::~ChildProcesses() {
    detach();
    // Killed before the wait, which would otherwise last as long as the program does.
    for (auto& [pid, c] : children_) {
        ::kill(pid, SIGKILL);
        int st = 0;
        while (::waitpid(pid, &st, 0) < 0 && errno == EINTR) {
        }
        if (c.outFd >= 0) ::close(c.outFd);
    }
}

void ChildProcesses::run(std::vector<std::string> argv, ProcessCallback done) {
    ProcessResult failed;
    if (argv.empty() || argv[0].empty()) {
        ready_.emplace_back(std::move(done), failed);
        return;
    }
    int fds[2];
    // O_CLOEXEC keeps the pipe's own descriptors from leaking into other children, where a stray
    // write end would hold back end of file. The dup2 copies on 1 and 2 do not inherit the flag.
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        ready_.emplace_back(std::move(done), failed);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // The child starts with every signal at its default and none blocked, whatever the game's
    // libraries did to their own.
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    // These pointers lead into argv's strings, so argv must stay unchanged until the spawn
    // returns. The list has to end with a null pointer.
    std::vector<char*> args;
    for (auto& a : argv)
        args.push_back(a.data());
    args.push_back(nullptr);
    pid_t pid = -1;
    const int err = ::posix_spawnp(&pid, args[0], &actions, &attr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    ::close(fds[1]);
    // posix_spawnp returns its error code instead of setting errno.
    if (err != 0) {
        ::close(fds[0]);
        failed.output = std::string(argv[0]) + ": " + std::strerror(err);
        ready_.emplace_back(std::move(done), failed);
        return;
    }
    ::fcntl(fds[0], F_SETFL, ::fcntl(fds[0], F_GETFL) | O_NONBLOCK);
    Child c;
    c.pid = pid;
    c.outFd = fds[0];
    c.deadlineMs = steadyMs() + timeoutMs_;
    c.done = std::move(done);
    children_.emplace(pid, std::move(c));
}

void ChildProcesses::drain(Child& c) {
    if (c.outFd < 0) return;
    char buf[1024];
    // Relies on run() having made the read end non-blocking: an empty pipe then ends the loop with
    // EAGAIN.
    for (;;) {
        const ssize_t n = ::read(c.outFd, buf, sizeof buf);
        if (n > 0) {
            // Output past the cap is read and thrown away, since a full pipe would stall the
            // child. With 4000 bytes stored and 1024 read, room is 96 and the other 928 are
            // dropped.
            const std::size_t room = kOutputCap - std::min(kOutputCap, c.result.output.size());
            c.result.output.append(buf, std::min<std::size_t>(room, static_cast<std::size_t>(n)));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) { // every writer has closed its end
            ::close(c.outFd);
            c.outFd = -1;
        }
        return; // EAGAIN: nothing more for now
    }
}

void ChildProcesses::update() {
    const double now = steadyMs();
    for (auto it = children_.begin(); it != children_.end();) {
        Child& c = it->second;
        drain(c);
        int st = 0;
        pid_t got = ::waitpid(c.pid, &st, WNOHANG);
        bool finished = false;
        if (got == c.pid) {
            // The child may have written more between the first drain and its exit. The text is
            // set aside because exitResult() builds a fresh result.
            drain(c);
            const std::string out = std::move(c.result.output);
            c.result = exitResult(st);
            c.result.output = out;
            finished = true;
        } else if (got < 0 && errno != EINTR) {
            // Someone else reaped it (SIGCHLD ignored): it ran, how it ended is unknown.
            c.result.started = true;
            finished = true;
        } else if (now >= c.deadlineMs) {
            ::kill(c.pid, SIGKILL);
            // SIGKILL cannot be caught or ignored, so this wait does not depend on the program's
            // cooperation; it also leaves no zombie behind.
            while (::waitpid(c.pid, &st, 0) < 0 && errno == EINTR) {
            }
            drain(c);
            c.result.started = true;
            c.result.timedOut = true;
            c.result.exitCode = -1;
            finished = true;
        }
        if (!finished) {
            ++it;
            continue;
        }
        // Still open when a process the child started holds the write end; its later output is not
        // waited for.
        if (c.outFd >= 0) ::close(c.outFd);
        ready_.emplace_back(std::move(c.done), std::move(c.result));
        it = children_.erase(it);
    }
    // Completions last: they may start the next program.
    std::vector<std::pair<ProcessCallback, ProcessResult>> ready;
    // Swapped out because a callback may call run(), and a failed start appends to ready_ during
    // the loop. Such an entry is delivered by the next update().
    ready.swap(ready_);
    for (auto& [cb, r] : ready)
        if (cb) cb(r);
}

} // namespace eng
