/*
 * Checks that a lock file admits one InstanceLock at a time, first between two objects in one
 * process and then between a parent and a forked child that is killed while holding it.
 */
#include "platform/instance/instance_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/temp_dir.h"

namespace tavlen::platform::instance {
namespace {

TEST(InstanceLock, SecondHolderIsRefusedUntilTheFirstLetsGo) {
    testing::TempDir dir;
    auto first = std::make_unique<InstanceLock>(dir.file("tavlen.lock"));
    InstanceLock second(dir.file("tavlen.lock"));
    EXPECT_TRUE(first->TryAcquire());
    // Asking again while already holding the lock succeeds.
    EXPECT_TRUE(first->TryAcquire());
    EXPECT_FALSE(second.TryAcquire());
    first.reset();
    EXPECT_TRUE(second.TryAcquire());
}

TEST(InstanceLock, KilledHolderLeavesNoStaleLock) {
    testing::TempDir dir;
    const std::string file = dir.file("tavlen.lock");
    // The child reports through this pipe once it has tried the lock; the parent's blocking read
    // keeps it from testing too early.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        InstanceLock held(file);
        char ok = held.TryAcquire() ? '1' : '0';
        (void)!::write(ready[1], &ok, 1);
        ::pause();
        ::_exit(0);
    }
    char ok = 0;
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, '1');
    InstanceLock next(file);
    EXPECT_FALSE(next.TryAcquire());
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // SIGKILL runs no destructor, so only the system can have released the lock; waitpid first
    // makes sure the child is gone.
    EXPECT_TRUE(next.TryAcquire());
    ::close(ready[0]);
    ::close(ready[1]);
}

}  // namespace
}  // namespace tavlen::platform::instance
