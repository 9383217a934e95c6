#pragma once
// The entries of the information file: the related material (考试信息表, in table order) and
// the application guide (wdb, by its first column, title and content deciphered).
#include <string>
#include <vector>

#include "common/codec/jmjm.h"
#include "platform/db/database.h"
#include "platform/result.h"

namespace tavlen::shell {

struct InfoEntry {
    std::string id;  // 考试信息表.id; the guide's first column as text
    std::string title;
    std::string content;
};

Result<std::vector<InfoEntry>> ReadRelatedMaterial(platform::db::Database& info);

// wdb's columns are taken by position: the order, the title and the content.
Result<std::vector<InfoEntry>> ReadGuide(platform::db::Database& info, const common::jmjm& codec);

}  // namespace tavlen::shell
