#pragma once
// The subject, category and chapter lists the windows fill from the question bank. They are read
// through the bank's tree index, one seek per entry, rather than by a walk over every question:
// on a bank of 50,000 questions that walk costs a quarter of a second.
#include <string>
#include <vector>

#include "platform/db/database.h"

namespace tavlen::common {

// The distinct subjects (题型) of the bank in ascending order, as SELECT DISTINCT gives them:
// a question without a subject counts as "" and comes first. Empty on error.
std::vector<std::string> BankSubjects(platform::db::Database& bank);

// The distinct categories (类别) of the bank in ascending order, in the same way. Empty on error.
std::vector<std::string> BankCategories(platform::db::Database& bank);

// The distinct categories of one subject's questions, in ascending order, a question without
// one counting as "" first (as grouping the subject's questions by category gives them).
std::vector<std::string> SubjectCategories(platform::db::Database& bank,
                                           const std::string& subject);

// The chapters (章节) of one category of a subject, one per distinct chapter and chapter number
// (zjid), ordered by number and then chapter: what grouping those questions by chapter and
// number gives.
Result<std::vector<std::string>> CategoryChapters(platform::db::Database& bank,
                                                  const std::string& subject,
                                                  const std::string& category);

// The same for every category of a subject, a category without a name (NULL) included, ordered
// by category, then number, then chapter.
Result<std::vector<std::string>> SubjectChapters(platform::db::Database& bank,
                                                 const std::string& subject);

}  // namespace tavlen::common
