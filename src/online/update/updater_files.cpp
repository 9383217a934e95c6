/*
 * Replaces and starts program files so that the bytes used are the bytes that were checked.
 * VerifiedFile::Open ties the check to an open descriptor, and both SwapInNewUpdater and
 * ProcessHandOver::Start work from that descriptor instead of opening the path again. Files are
 * written through WriteBeside, which puts complete content under the final name in one rename.
 */
#include "online/update/updater_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <utility>

#include "common/util/stale_saves.h"
#include "platform/crypto/digest.h"

// Handed to fexecve, so the updater gets this process's environment.
extern char** environ;

namespace tavlen::online {
namespace {

// write may take fewer bytes than asked or be interrupted by a signal, so it is repeated from
// where it stopped.
bool WriteAll(int fd, const char* data, std::size_t n) {
    while (n > 0) {
        const ssize_t put = ::write(fd, data, n);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        data += put;
        n -= static_cast<std::size_t>(put);
    }
    return true;
}

// Writes into a new file in dir and renames it to target; the new file is removed on failure.
Status WriteBeside(const std::string& dir, const std::string& target, mode_t mode,
                   const std::function<bool(int)>& fill) {
    // The temporary file lies in the target's folder because rename cannot cross file systems.
    std::string temp = dir + "/" + common::kUpdateSavePrefix + "XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return Error{"cannot write in " + dir + ": " + std::strerror(errno)};
    // Locked until renamed: the start's clean-up leaves a save under way alone.
    const bool ok = ::flock(fd, LOCK_EX) == 0 && ::fchmod(fd, mode) == 0 && fill(fd) &&
                    ::fsync(fd) == 0 && ::rename(temp.c_str(), target.c_str()) == 0;
    // Saved before unlink and close, which may overwrite errno.
    const std::string why = ok ? "" : std::strerror(errno);
    if (!ok) ::unlink(temp.c_str());
    ::close(fd);
    if (ok) return Status::Ok();
    return Error{"cannot write " + target + ": " + why};
}

}  // namespace

// The source is left with -1, so its destructor does not close the descriptor that now belongs to
// this object.
VerifiedFile::VerifiedFile(VerifiedFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {}

VerifiedFile::~VerifiedFile() {
    if (fd_ >= 0) ::close(fd_);
}

Result<VerifiedFile> VerifiedFile::Open(const std::string& path,
                                        const std::string& expectedSha256) {
    if (expectedSha256.empty()) return Error{"no signed digest for " + path};
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return Error{"cannot open " + path + ": " + std::strerror(errno)};
    // Takes ownership at once, so every error return below closes the descriptor.
    VerifiedFile file(fd, path);
    struct stat st {};
    // The checks use the descriptor, not the path, so they describe the file that was opened even
    // if the name is given to another file meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return Error{path + " is not a file"};
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) return Error{path + " may be written by others"};
    const auto digest = platform::crypto::Sha256HexOfFd(fd);
    if (!digest || !platform::crypto::SameDigest(*digest, expectedSha256)) {
        return Error{path + " does not match its signed digest"};
    }
    // Reading starts at the descriptor's current offset; without the rewind, a copy could begin
    // behind the bytes already hashed.
    if (::lseek(fd, 0, SEEK_SET) != 0) return Error{"cannot read " + path};
    return file;
}

Status ProcessHandOver::Start(const VerifiedFile& updater, const std::vector<std::string>& args) {
    std::vector<std::string> owned;
    owned.push_back(updater.path());
    owned.insert(owned.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers are taken once owned is complete, as a later push_back could move the strings.
    // All this is built before the fork, so the child has no memory to allocate.
    for (std::string& a : owned) argv.push_back(a.data());
    argv.push_back(nullptr);
    // A script needs its descriptor open across the exec: give the child its own copy.
    const pid_t pid = ::fork();
    if (pid < 0) return Error{std::string("cannot start the updater: ") + std::strerror(errno)};
    if (pid == 0) {
        // dup clears the close-on-exec flag that Open set, which is what keeps this copy open in
        // the new program.
        const int fd = ::dup(updater.fd());
        if (fd >= 0) ::fexecve(fd, argv.data(), environ);
        ::_exit(127);
    }
    // Ok means that the fork worked. If the exec fails, the child ends with code 127, and _exit
    // keeps it from running the parent's exit handlers.
    return Status::Ok();
}

Status SwapInNewUpdater(const std::string& appDir, const std::string& expectedSha256) {
    const std::string fresh = appDir + "/" + kNewUpdaterFile;
    struct stat st {};
    // lstat also finds a link whose target is missing; it then goes to Open, which refuses links,
    // instead of passing as "no new copy".
    if (::lstat(fresh.c_str(), &st) != 0) return Status::Ok();
    auto file = VerifiedFile::Open(fresh, expectedSha256);
    if (!file) return Error{file.error()};
    const int in = file->fd();
    // Mode 0755 makes the new updater executable; mkstemp creates files with 0600.
    Status copied = WriteBeside(appDir, appDir + "/" + kUpdaterFile, 0755, [in](int out) {
        char buf[65536];
        for (;;) {
            const ssize_t got = ::read(in, buf, sizeof buf);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) return false;
            if (got == 0) return true;
            if (!WriteAll(out, buf, static_cast<std::size_t>(got))) return false;
        }
    });
    if (!copied) return copied;
    ::unlink(fresh.c_str());
    return Status::Ok();
}

Status WriteFileReplacing(const std::string& dir, const std::string& name,
                          const std::string& bytes) {
    // Capturing bytes by reference is enough, since WriteBeside calls the function before it
    // returns.
    return WriteBeside(dir, dir + "/" + name, 0600,
                       [&bytes](int fd) { return WriteAll(fd, bytes.data(), bytes.size()); });
}

}  // namespace tavlen::online
