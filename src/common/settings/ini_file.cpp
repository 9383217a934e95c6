#include "common/settings/ini_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "common/settings/ini_lines.h"
#include "common/util/file_text.h"
#include "common/util/stale_saves.h"
#include "platform/text/gbk.h"

namespace tavlen::common {
namespace {

bool IsEntryOf(std::string_view line, std::string_view key) {
    const auto name = inilines::EntryName(line);
    return name && *name == key;
}

// Writes all of data to fd.
bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// Gives the new file the owner and group of the original, as far as the system allows: a save
// by another user (root) must not take the file from its owner.
bool KeepOwner(int fd, const struct stat& original) {
    if (::fchown(fd, original.st_uid, original.st_gid) == 0) return true;
    if (errno != EPERM) return false;
    // Not allowed to give the file away: keep at least the group when we belong to it.
    if (::fchown(fd, static_cast<uid_t>(-1), original.st_gid) != 0 && errno != EPERM) return false;
    return true;
}

// Replaces the file at path by content: a new file beside it, flushed, then renamed over it.
// A link is followed (the file it names is replaced, the link stays); a file that may not be
// written is left alone. The new file keeps the original's owner, group and mode.
Status ReplaceFile(const std::string& path, std::string_view content) {
    std::error_code ec;
    const std::filesystem::path target = std::filesystem::canonical(path, ec);
    struct stat original {};
    if (ec || ::stat(target.c_str(), &original) != 0) return Error{"cannot read " + path};
    if (::access(target.c_str(), W_OK) != 0) return Error{"cannot write " + path};
    std::string temp =
        (target.parent_path() / (common::SavePrefixOf(target.filename().string()) + "XXXXXX"))
            .string();
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return Error{"cannot write beside " + path + ": " + std::strerror(errno)};
    // Locked until renamed: the start's clean-up leaves a save under way alone.
    bool ok = ::flock(fd, LOCK_EX) == 0 && KeepOwner(fd, original) &&
              ::fchmod(fd, original.st_mode & 07777) == 0 && WriteAll(fd, content) &&
              ::fsync(fd) == 0 && ::rename(temp.c_str(), target.c_str()) == 0;
    const std::string why = ok ? "" : std::strerror(errno);
    if (!ok) ::unlink(temp.c_str());
    ::close(fd);
    if (ok) return {};
    return Error{"cannot rewrite " + path + ": " + why};
}

}  // namespace

std::string IniRead(const std::string& path, const std::string& section, const std::string& key) {
    auto content = common::ReadFileBytes(path);
    if (!content) return "";
    const std::string gbkSection = platform::text::Utf8ToGbk(section);
    const std::string gbkKey = platform::text::Utf8ToGbk(key);
    bool inSection = false;
    for (std::string_view line : inilines::SplitLines(*content)) {
        if (!inSection) {
            inSection = inilines::IsSectionHeader(line, gbkSection);
        } else if (IsEntryOf(line, gbkKey)) {
            return platform::text::GbkToUtf8(inilines::EntryValue(line));
        }
    }
    return "";
}

Status IniWrite(const std::string& path, const std::string& section, const std::string& key,
                const std::string& value) {
    if (value.find_first_of("\r\n") != std::string::npos) {
        return Error{"a settings value cannot hold a line break: " + key};
    }
    auto content = common::ReadFileBytes(path);
    if (!content) return Error{content.error()};
    const std::string gbkSection = platform::text::Utf8ToGbk(section);
    const std::string gbkKey = platform::text::Utf8ToGbk(key);
    const std::string entry = gbkKey + "=" + platform::text::Utf8ToGbk(value);

    std::string out;
    out.reserve(content->size() + entry.size() + 4);
    bool pending = false;  // after a header, until the key's entry has been written
    for (std::string_view line : inilines::SplitLines(*content)) {
        if (inilines::IsSectionHeader(line, gbkSection)) {
            pending = true;
            out.append(line);
        } else if (pending && IsEntryOf(line, gbkKey)) {
            pending = false;
            out.append(entry);
        } else {
            out.append(line);
        }
        out.append("\r\n");
    }
    if (pending) out.append(entry).append("\r\n");
    return ReplaceFile(path, out);
}

}  // namespace tavlen::common
