/*
 * Holds a non-blocking flock through an open descriptor kept in fd_, which stays -1 when
 * TryAcquire answers true without a lock.
 */
#include "platform/instance/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace tavlen::platform::instance {

InstanceLock::~InstanceLock() {
    if (fd_ >= 0) ::close(fd_);  // closing drops the lock
}

bool InstanceLock::TryAcquire() {
    if (fd_ >= 0) return true;
    int fd = ::open(lockFile_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return true;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Read before close can change errno; only this error means another holder.
        bool busy = errno == EWOULDBLOCK;
        ::close(fd);
        return !busy;
    }
    fd_ = fd;
    return true;
}

}  // namespace tavlen::platform::instance
