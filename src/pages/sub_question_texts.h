#pragma once
// The texts of a compound question's sub-questions that the right/wrong list shows: the
// numbered stems with their options, and the numbered reference answers of the subjective ones.
#include <string>

#include "common/codec/bank_text.h"
#include "platform/db/database.h"

namespace tavlen::pages {

// "<br>(k)stem<br>A、..<br>B、..<br>C、..<br>D、..<br>[E、..<br>]" for an objective
// sub-question with options, "<br>(k)stem<br>" for any other; sub-questions by id. "" for a
// question without sub-questions.
std::string BuildSubQuestionsText(platform::db::Database& bank, const common::BankTextCodec& codec,
                                  const std::string& questionId);

// "<br>(k)reference answer<br>explanation" for every subjective sub-question, numbered as above.
std::string BuildSubjectiveAnswersText(platform::db::Database& bank,
                                       const common::BankTextCodec& codec,
                                       const std::string& questionId);

}  // namespace tavlen::pages
