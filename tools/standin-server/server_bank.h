#pragma once
// The server's copy of the question bank: the demo bank's plain sources (data/bank) loaded
// into tkb7 (questions) and tklrzb (sub-questions), as the maker's server would hold them.
#include <cstdint>
#include <filesystem>
#include <string>

#include "common/settings/edition_profile.h"
#include "platform/db/database.h"
#include "platform/result.h"

namespace tavlen::standin {

Status LoadServerBank(platform::db::Database& db, const std::filesystem::path& bankDir,
                      const common::EditionProfile& edition);

// Gives a question of a bank table (tkb7, tklrzb or ytb) a newer version: its stamp (输入日期)
// becomes stamp and, when setStem, its stem (题目) stem. An error for another table or an id
// the table lacks.
Status SetQuestionVersion(platform::db::Database& db, const std::string& table, std::int64_t id,
                          const std::string& stamp, const std::string& stem, bool setStem);

}  // namespace tavlen::standin
