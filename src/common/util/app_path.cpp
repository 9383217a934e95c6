/*
 * Derives the program folder from a path by cutting at the last slash. The environment variable is
 * tried first, then the link to the running executable; "." is the answer when that link cannot be
 * read.
 */
#include "common/util/app_path.h"

#include <cstdlib>
#include <filesystem>

namespace tavlen::common {

std::string AppPathOf(const std::string& exePath) {
    const auto slash = exePath.find_last_of('/');
    if (slash == std::string::npos) return ".";
    std::string folder = exePath.substr(0, slash);
    while (!folder.empty() && folder.back() == '/') folder.pop_back();
    return folder;
}

std::string GetAppPath() {
    if (const char* override = std::getenv("TAVLEN_APP_PATH"); override && *override) {
        // The added "/" makes AppPathOf keep the whole value: "/opt/app/" gives "/opt/app", where
        // "/opt/app" alone would give "/opt".
        return AppPathOf(std::string(override) + "/");
    }
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return ".";
    return AppPathOf(exe.string());
}

}  // namespace tavlen::common
