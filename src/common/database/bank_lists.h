#pragma once
// The subject and category lists the main window fills from the question bank. They are read
// through the bank's tree index, one seek per subject, rather than by a walk over every
// question: on a bank of 50,000 questions that walk costs a quarter of a second.
#include <optional>
#include <string>
#include <vector>

#include "platform/db/database.h"

namespace tavlen::modDB {

// The distinct subjects (题型) of the bank in ascending order, as SELECT DISTINCT gives them:
// a question without a subject counts as "" and comes first. Empty on error.
std::vector<std::string> BankSubjects(db::Database& bank);

// The greatest category (类别) of the bank, the last of its distinct categories in ascending
// order ("" when no question has one); nullopt for an empty bank or on error.
std::optional<std::string> LastBankCategory(db::Database& bank);

}  // namespace tavlen::modDB
