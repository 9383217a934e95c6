#pragma once
// The technical log for support staff: one time-stamped line per entry, appended to a file
// (tavlen.log in a writable folder chosen by the caller) or, without a file, to stderr.
// Messages shown to the user carry the program's own texts; the detail goes here.
#include <mutex>
#include <string>
#include <string_view>

namespace tavlen::platform::log {

class Log {
  public:
    // Writes to stderr.
    Log() = default;
    // Appends to the file at path; a file that cannot be written sends the lines to stderr.
    explicit Log(std::string path) : path_(std::move(path)) {}
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    // One line: the local time, what was being done, and the detail.
    void Write(std::string_view what, std::string_view detail);
    // "" for stderr.
    const std::string& path() const { return path_; }

  private:
    std::string path_;
    std::mutex mutex_;
};

// The log file's name inside the folder the caller chooses.
inline constexpr const char* kLogFileName = "tavlen.log";

}  // namespace tavlen::platform::log
