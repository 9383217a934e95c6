#pragma once
// The information pages in plain text (data/info):
//   exam_info.txt  "=== <id> <title>" blocks: 考试信息表 rows in order (ids 3 characters a level,
//                  every entry after its parent)
//   guide.txt      "=== <title>" blocks: wdb rows, ID 1, 2, ... in order
// Content lines are joined with CR LF.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/result.h"

namespace tavlen::mkbank {

struct InfoEntry {
    std::string id;
    std::string title;
    std::string content;
};

struct GuideEntry {
    std::int64_t id = 0;
    std::string title;
    std::string content;
};

struct InfoSource {
    std::vector<InfoEntry> entries;
    std::vector<GuideEntry> guide;
};

Result<InfoSource> ReadInfoSource(const std::filesystem::path& infoDir);

}  // namespace tavlen::mkbank
