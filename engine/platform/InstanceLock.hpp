#pragma once
// One running copy per data folder. Two copies on one save would each write back their own stale
// settings over the other's, so the second must stop before it opens anything.
//
// The lock is an exclusive flock on <folder>/grubbly.lock, held while this object lives. The system
// drops it when the process ends, however it ends, so a crash never leaves the folder locked.
#include <string>

namespace eng {

class InstanceLock {
  public:
    enum class State {
        Held,   // ours until destroyed
        Busy,   // another process holds it
        Failed, // no lock file could be made (see error()); nothing stops a second copy then
    };
    static constexpr const char* fileName = "grubbly.lock";

    // Creates the folder when missing; a folder that exists is left as it is.
    explicit InstanceLock(const std::string& folder);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    State state() const { return state_; }
    const std::string& error() const { return error_; }
    const std::string& path() const { return path_; }

  private:
    int fd_ = -1;
    State state_ = State::Failed;
    std::string path_, error_;
};

} // namespace eng
