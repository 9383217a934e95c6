#pragma once
// Results read from the question bank that stay true until the bank changes, kept with the bank's
// content stamp: question counts, id lists of the pick index and a subject's keys and chapter
// groups. Any change of the bank, through its connection or another, drops them all at the next
// use. Work repeated on a large bank (ten papers in one go, the overview page, the progress
// report) then walks a subject once, not at every use.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/database/subject_keys.h"
#include "platform/db/database.h"

namespace tavlen::common {

class BankMemo {
  public:
    using Ids = std::vector<std::int64_t>;

    // The first column of the first row of a counting query, as a whole number (0 for no row).
    Result<std::int64_t> Count(platform::db::Database& bank, const std::string& sql,
                               const platform::db::Params& params = {});
    // The first column of every row of a query, as whole numbers, in the query's order.
    Result<std::shared_ptr<const Ids>> IdList(platform::db::Database& bank, const std::string& sql,
                                              const platform::db::Params& params = {});
    // The number of questions of a subject (题型).
    Result<std::int64_t> SubjectCount(platform::db::Database& bank, const std::string& subject);
    // The keys and chapter groups of a subject's questions; progress is told only while they are
    // read from the bank.
    Result<std::shared_ptr<const SubjectQuestionKeys>> SubjectKeys(platform::db::Database& bank,
                                                                   const std::string& subject,
                                                                   const ReadProgress& progress);

  private:
    // Drops everything read before the bank last changed.
    Status Refresh(platform::db::Database& bank);

    platform::db::ContentStamp stamp_;
    std::map<std::string, std::int64_t> counts_;
    std::map<std::string, std::shared_ptr<const Ids>> idLists_;
    std::size_t keptIds_ = 0;
    std::map<std::string, std::shared_ptr<const SubjectQuestionKeys>> subjectKeys_;
};

}  // namespace tavlen::common
