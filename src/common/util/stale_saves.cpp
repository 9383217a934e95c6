/*
 * Clears away temporary files that interrupted saves left behind. RemoveStaleSaves picks the
 * folders and prefixes, RemoveSavesIn matches the names in each folder, and RemoveUnlessLocked
 * deletes a match only after getting its lock. The lock is what tells an abandoned file from one
 * still being written.
 */
#include "common/util/stale_saves.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string_view>

namespace tavlen::common {
namespace {

constexpr std::size_t kUniqueChars = 6;  // mkstemp's XXXXXX

bool IsSaveOf(std::string_view name, std::string_view prefix) {
    // The exact length is compared first, so a longer name that merely starts with the prefix
    // stays.
    if (name.size() != prefix.size() + kUniqueChars || name.substr(0, prefix.size()) != prefix)
        return false;
    const std::string_view unique = name.substr(prefix.size());
    return std::all_of(unique.begin(), unique.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    });
}

// Removes the file unless a save holds it locked; a link or anything but a plain file stays.
void RemoveUnlessLocked(const std::filesystem::path& file, platform::log::Log& log) {
    // O_NOFOLLOW makes the open fail on a link, and O_NONBLOCK keeps it from hanging on a named
    // pipe.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    struct stat st {};
    // The checks run in this order: plain file, lock, unlink. LOCK_NB gives up at once when
    // another holder has the lock, and only a failed unlink is logged. Closing fd releases the
    // lock.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::unlink(file.c_str()) != 0)
        log.Write("cannot remove " + file.string(), std::strerror(errno));
    ::close(fd);
}

void RemoveSavesIn(const std::string& folder, std::initializer_list<std::string_view> prefixes,
                   platform::log::Log& log) {
    std::error_code ec;
    // A folder that cannot be opened sets ec and gives an empty range, so nothing is removed or
    // logged.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (std::any_of(prefixes.begin(), prefixes.end(),
                        [&](std::string_view prefix) { return IsSaveOf(name, prefix); }))
            RemoveUnlessLocked(entry.path(), log);
    }
}

}  // namespace

std::string SavePrefixOf(const std::string& fileName) {
    return "." + fileName + ".";
}

void RemoveStaleSaves(const std::string& appPath, platform::log::Log& log) {
    const std::string settingsPrefix = SavePrefixOf("xhqset.ini");
    RemoveSavesIn(appPath, {kUpdateSavePrefix, settingsPrefix}, log);
    RemoveSavesIn(appPath + "/download", {kUpdateSavePrefix}, log);
}

}  // namespace tavlen::common
