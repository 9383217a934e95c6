/*
 * Builds each entry outside the mutex, then appends it to the file under it, falling back to
 * standard error.
 */
#include "platform/log/log.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <iostream>

namespace tavlen::platform::log {
namespace {

std::string LocalTimeText() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    // The reentrant form is needed because several threads may format times at once.
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return buf;
}

// Keeps an entry on one line.
std::string OneLine(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c == '\n' || c == '\r') c = ' ';
    return out;
}

}  // namespace

void Log::Write(std::string_view what, std::string_view detail) {
    const std::string line = LocalTimeText() + " " + OneLine(what) + ": " + OneLine(detail) + "\n";
    std::lock_guard lock(mutex_);
    if (!path_.empty()) {
        if (std::FILE* f = std::fopen(path_.c_str(), "a")) {
            const bool written = std::fputs(line.c_str(), f) >= 0;
            // Buffered text may reach the disk only at fclose, so a full disk can show up here;
            // the entry then goes to standard error.
            if (std::fclose(f) == 0 && written) return;
        }
    }
    std::cerr << line;
}

}  // namespace tavlen::platform::log
