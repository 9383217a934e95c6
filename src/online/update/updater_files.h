#pragma once
// The external updater's files in the program folder: checking them against a signed digest,
// swapping in a delivered new copy, and starting the checked bytes.
#include <string>
#include <vector>

#include "platform/result.h"

namespace tavlen::online {

inline constexpr const char* kUpdaterFile = "tvupdate.exe";      // the external updater
inline constexpr const char* kNewUpdaterFile = "tvupdate2.exe";  // a delivered newer copy

// An open file whose content matched the expected digest; closes it when destroyed.
class VerifiedFile {
  public:
    VerifiedFile(VerifiedFile&& other) noexcept;
    VerifiedFile& operator=(VerifiedFile&&) = delete;
    VerifiedFile(const VerifiedFile&) = delete;
    ~VerifiedFile();
    int fd() const { return fd_; }
    const std::string& path() const { return path_; }

    // Opens path without following a link, requires a regular file that group and others may
    // not write, and compares its SHA-256 with expectedSha256 (hex). Any difference is an error.
    static Result<VerifiedFile> Open(const std::string& path, const std::string& expectedSha256);

  private:
    VerifiedFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
    int fd_ = -1;
    std::string path_;
};

// Starts the external updater. The real one runs the checked bytes themselves (no shell, no
// search path); tests record the call.
class UpdaterHandOver {
  public:
    virtual ~UpdaterHandOver() = default;
    virtual Status Start(const VerifiedFile& updater, const std::vector<std::string>& args) = 0;
};

class ProcessHandOver final : public UpdaterHandOver {
  public:
    Status Start(const VerifiedFile& updater, const std::vector<std::string>& args) override;
};

// Replaces <appDir>/tvupdate.exe by <appDir>/tvupdate2.exe when the latter exists and matches
// expectedSha256: the copy goes to a new file beside it, which is renamed over the updater, and
// only then is tvupdate2.exe removed, so an updater is always in place. Without tvupdate2.exe
// nothing happens; one that fails its check is left as it is and nothing is replaced (an error).
Status SwapInNewUpdater(const std::string& appDir, const std::string& expectedSha256);

// Writes bytes to <dir>/<name> through a new file in dir renamed over it (mode 0600).
Status WriteFileReplacing(const std::string& dir, const std::string& name,
                          const std::string& bytes);

}  // namespace tavlen::online
