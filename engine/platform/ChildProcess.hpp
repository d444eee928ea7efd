#pragma once
// Short-lived helper programs (the service manager's tools, the desktop's notification sender).
// A program is started directly with its argument list, never through a shell, so no argument is
// ever split, expanded or taken as a command. Nothing here blocks: update() (once per frame, or
// by the engine's frame listener after attach()) reaps the children that ended and runs their
// completions, in the thread that pumps the runner.
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/FrameHook.hpp"

namespace eng {

struct ProcessResult {
    bool started = false;  // false: the program could not be started (not found, not executable)
    bool timedOut = false; // killed after the time limit
    int exitCode = -1;     // the exit status when the program exited by itself, else -1
    std::string output;    // standard output and error together, the first 4 KiB
    bool ok() const { return started && !timedOut && exitCode == 0; }
    std::string firstLine() const { return output.substr(0, output.find('\n')); }
};

using ProcessCallback = std::function<void(const ProcessResult&)>;

class ProcessRunner {
  public:
    virtual ~ProcessRunner() = default;
    // argv[0] is the program, looked up on PATH when it holds no slash. The callback runs once,
    // from a later update() (also when the program could not be started).
    virtual void run(std::vector<std::string> argv, ProcessCallback done) = 0;
    virtual void update() = 0;
    virtual std::size_t running() const = 0;
};

// The real one, on posix_spawnp. Children get /dev/null as input and one pipe for both outputs.
class ChildProcesses : public ProcessRunner {
  public:
    explicit ChildProcesses(double timeoutMs = 10000);
    // Kills and reaps what still runs; no completion runs.
    ~ChildProcesses() override;
    ChildProcesses(const ChildProcesses&) = delete;
    ChildProcesses& operator=(const ChildProcesses&) = delete;

    template <class EngineT> void attach(EngineT& engine) {
        hook_.attach(engine, [this](double) { update(); });
    }
    void detach() { hook_.detach(); }

    void run(std::vector<std::string> argv, ProcessCallback done) override;
    void update() override;
    std::size_t running() const override { return children_.size(); }

  private:
    struct Child {
        int pid = -1;
        int outFd = -1;
        double deadlineMs = 0; // on the steady clock
        ProcessCallback done;
        ProcessResult result;
    };
    void drain(Child& c);
    double timeoutMs_;
    std::map<int, Child> children_; // by pid
    std::vector<std::pair<ProcessCallback, ProcessResult>> ready_;
    FrameHook hook_;
};

} // namespace eng
