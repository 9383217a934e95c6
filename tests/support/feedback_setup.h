#pragma once
// The question and installation the feedback dialog tests report from.
#include <string>

#include "online/feedback/question_feedback.h"
#include "papers/test_session.h"
#include "support/bank_builder.h"

namespace tavlen::testing {

inline constexpr const char* kReportedQuestionId = "4711";

// A paper of one question, stored in the bank, whose answer section reads "正确答案：A".
inline void SetUpReportedQuestion(BankBuilder& builder, papers::TestSession& session) {
    TestQuestion q;
    q.id = 4711;
    builder.Add(q);
    session.SizeQuestionArrays(1);
    session.SetQuestionId(1, kReportedQuestionId);
    session.SetAnswerBlock(1, "<b>正确答案：A</b>");
}

// The installation of card demo01 sending to the server at serverBaseUrl.
inline online::FeedbackTarget FeedbackInstallation(const std::string& serverBaseUrl,
                                                   const std::string& appPath) {
    return {"", "", serverBaseUrl, "药师", "V2.91", "TV-INST", "demo01", appPath};
}

}  // namespace tavlen::testing
