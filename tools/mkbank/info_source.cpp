/*
 * Reads the exam information and the guide from two block files into one InfoSource, stopping at
 * the first fault. Exam entries form a tree through their ids, which is checked as they are read,
 * while guide entries are a flat numbered list.
 */
#include "mkbank/info_source.h"

#include <set>

#include "common/util/file_text.h"
#include "mkbank/source_text.h"

namespace tavlen::mkbank {

Result<InfoSource> ReadInfoSource(const std::filesystem::path& infoDir) {
    InfoSource info;
    auto examText = common::ReadFileBytes((infoDir / "exam_info.txt").string());
    if (!examText) return Error{examText.error()};
    auto blocks = ReadTextBlocks(*examText, "exam_info.txt");
    if (!blocks) return Error{blocks.error()};
    std::set<std::string> seen;
    for (auto& b : *blocks) {
        const size_t space = b.header.find(' ');
        // Without a space the whole header becomes the id and the title stays empty, which the
        // next test refuses.
        InfoEntry e{b.header.substr(0, space),
                    space == std::string::npos ? "" : b.header.substr(space + 1),
                    std::move(b.content)};
        if (e.id.empty() || e.id.size() % 3 != 0 || e.title.empty()) {
            return Error{b.where + ": expected \"=== <id> <title>\" with 3 id characters a level"};
        }
        // The parent's id is the entry's own without its last three characters: "001002" needs
        // "001" to have been read already. Ids of three characters are roots.
        if (e.id.size() > 3 && !seen.count(e.id.substr(0, e.id.size() - 3))) {
            return Error{b.where + ": entry " + e.id + " stands before its parent"};
        }
        if (!seen.insert(e.id).second) return Error{b.where + ": entry " + e.id + " twice"};
        info.entries.push_back(std::move(e));
    }

    auto guideText = common::ReadFileBytes((infoDir / "guide.txt").string());
    if (!guideText) return Error{guideText.error()};
    auto guide = ReadTextBlocks(*guideText, "guide.txt");
    if (!guide) return Error{guide.error()};
    for (auto& b : *guide) {
        if (b.header.empty()) return Error{b.where + ": a guide entry needs a title"};
        // The size before the append plus one gives ids 1, 2, 3 without gaps.
        info.guide.push_back(
            {static_cast<std::int64_t>(info.guide.size() + 1), b.header, std::move(b.content)});
    }
    return info;
}

}  // namespace tavlen::mkbank
