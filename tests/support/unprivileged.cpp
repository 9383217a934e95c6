/*
 * Runs a test body in a forked child without root rights and brings its result back as text
 * through a pipe. An empty string means success.
 */
#include "support/unprivileged.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>

namespace tavlen::testing {
namespace {

bool DropRoot() {
    if (::geteuid() != 0) return true;
    const gid_t gid = kUnprivilegedId;
    const uid_t uid = kUnprivilegedId;
    // The order matters: groups and group id need root rights, which are gone once the user id has
    // changed.
    return ::setgroups(0, nullptr) == 0 && ::setresgid(gid, gid, gid) == 0 &&
           ::setresuid(uid, uid, uid) == 0 && ::geteuid() == uid;
}

void WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    // A pipe may accept only part of the text, so writing continues from the first unsent byte.
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

}  // namespace

std::string RunUnprivileged(const std::function<std::string()>& body) {
    int channel[2];
    if (::pipe(channel) != 0) return std::string("pipe: ") + std::strerror(errno);
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(channel[0]);
        ::close(channel[1]);
        return std::string("fork: ") + std::strerror(errno);
    }
    if (child == 0) {
        ::close(channel[0]);
        // Stays in place when DropRoot fails, so the body never runs as root and the parent gets a
        // reason.
        std::string failure = "cannot give up root";
        try {
            if (DropRoot()) failure = body();
        } catch (const std::exception& e) {
            failure = std::string("exception: ") + e.what();
        } catch (...) {
            failure = "exception";
        }
        WriteAll(channel[1], failure);
        ::close(channel[1]);
        ::_exit(failure.empty() ? 0 : 1);
    }
    ::close(channel[1]);
    // Read to end of file before waiting: a text larger than the pipe's buffer would otherwise
    // block the child while the parent waits for it.
    std::string failure;
    char buffer[512];
    for (;;) {
        const ssize_t n = ::read(channel[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        failure.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(channel[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!failure.empty()) return failure;
    // Covers a child that died before it could write, for example through a signal in the body.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the child ended abnormally";
    return "";
}

void GiveToUnprivilegedUser(const std::filesystem::path& path) {
    if (::geteuid() != 0) return;
    auto give = [](const std::filesystem::path& p) {
        // lchown changes a symbolic link itself, not its target.
        if (::lchown(p.c_str(), kUnprivilegedId, kUnprivilegedId) != 0)
            throw std::filesystem::filesystem_error(
                "lchown", p, std::error_code(errno, std::generic_category()));
    };
    // The iterator does not yield its starting directory, so that is handed over separately.
    give(path);
    if (std::filesystem::is_directory(path))
        for (const auto& e : std::filesystem::recursive_directory_iterator(path)) give(e.path());
}

}  // namespace tavlen::testing
