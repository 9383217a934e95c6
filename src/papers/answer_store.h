#pragma once
// Storing one answer of the running paper: the answer sheet row, the resume point, the
// question's study field ksda and an answer-track row, in one transaction.
#include <string>

#include "papers/papers_context.h"
#include "platform/result.h"

namespace tavlen::papers {

struct AnswerStoreOptions {
    bool practice = false;  // a practice answer also opens the idle count and the study period
    bool track = true;      // add an answer-track row (and refresh the track on the page)
};

// Stores answer as question n's: 输入表 row n of the current paper, n as the resume point,
// ksda of questionId (which flags it for upload) and, with track, a track row stamped with
// the server clock. All of it is written or nothing; on success CurrentAnswer is left to the
// caller, TrackedAnswer is the answer when a track row was asked for.
Status StoreAnswer(PapersContext& ctx, int n, const std::string& answer,
                   const std::string& questionId, AnswerStoreOptions options);

// Stores n as the resume point (正确率) of the recent paper (RecentPaperKey).
Status StoreResumePoint(PapersContext& ctx, int n);

// Shown when an answer could not be stored.
inline constexpr const char* kAnswerStoreFailedMessage =
    "保存答案出错！本题答案未能保存，请重新作答。";

}  // namespace tavlen::papers
