#pragma once
// The keys and chapter groups of one subject's questions, read in one walk over the bank's
// progress index: what the study-progress report compares the answer track with.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/db/database.h"

namespace tavlen::common {

struct SubjectQuestionKeys {
    // The questions of one category, chapter and chapter number.
    struct Group {
        std::string category;
        std::string chapter;
        std::int64_t zjid = 0;
        std::int64_t firstId = 0;  // the smallest question id of the group
        std::int64_t questions = 0;
    };
    std::vector<Group> groups;           // in the order the progress index first meets them
    std::vector<std::int64_t> ids;       // every question's id, ascending (a repeated id repeats)
    std::vector<std::uint32_t> groupOf;  // beside ids: the question's group
    std::vector<std::uint32_t> keyOf;    // beside ids: the question's key, in keys
    std::vector<std::string> keys;       // the distinct keys (正确项); NULL reads ""
};

// Told (questions read, questions of the subject) while a subject is read.
using ReadProgress = std::function<void(std::int64_t, std::int64_t)>;

// Reads the subject's questions; questions is the subject's count, for progress only.
Result<SubjectQuestionKeys> ReadSubjectQuestionKeys(platform::db::Database& bank,
                                                    const std::string& subject,
                                                    std::int64_t questions,
                                                    const ReadProgress& progress);

}  // namespace tavlen::common
