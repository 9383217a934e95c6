#pragma once
// One running copy of the program: an exclusive advisory lock on a lock file. The system drops
// the lock with the process, so a killed run never blocks the next start.
#include <string>

namespace tavlen::platform::instance {

class InstanceLock {
  public:
    explicit InstanceLock(std::string lockFile) : lockFile_(std::move(lockFile)) {}
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // True when this object holds the lock (now or from an earlier call); false when another
    // process holds it. A lock file that cannot be opened at all does not keep the program
    // from running: the call then answers true.
    bool TryAcquire();
    bool held() const { return fd_ >= 0; }
    const std::string& lockFile() const { return lockFile_; }

  private:
    std::string lockFile_;
    int fd_ = -1;
};

}  // namespace tavlen::platform::instance
