#pragma once
// The server's copy of the question bank: the demo bank's plain sources (data/bank) loaded
// into tkb7 (questions) and tklrzb (sub-questions), as the maker's server would hold them.
#include <filesystem>

#include "common/settings/edition_profile.h"
#include "platform/db/database.h"
#include "platform/result.h"

namespace tavlen::standin {

Status LoadServerBank(db::Database& db, const std::filesystem::path& bankDir,
                      const EditionProfile& edition);

}  // namespace tavlen::standin
