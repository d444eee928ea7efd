// The browser's twin of ChildProcess.cpp: a page cannot start programs, so every run answers, at
// the next update() as on the desktop, that the program could not be started.
#include "engine/platform/ChildProcess.hpp"

namespace eng {

ChildProcesses::ChildProcesses(double timeoutMs) : timeoutMs_(timeoutMs) {
    (void)timeoutMs_; // nothing runs long enough to need it
}

ChildProcesses::~ChildProcesses() {
    detach();
}

void ChildProcesses::run(std::vector<std::string>, ProcessCallback done) {
    ready_.emplace_back(std::move(done), ProcessResult{});
}

void ChildProcesses::drain(Child&) {}

void ChildProcesses::update() {
    auto ready = std::move(ready_);
    ready_.clear();
    for (auto& [done, result] : ready)
        if (done) done(result);
}

} // namespace eng
