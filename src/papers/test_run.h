#pragma once
// The test run of the main window: starting a test on the paper in TestSession::paperKey, the
// answer sheet 输入表, the recent-paper registry 最近试卷表, moving on, and storing typed
// answers, marks and notes of the running test.
#include <string>
#include <vector>

#include "papers/answer_sheet.h"
#include "papers/papers_context.h"
#include "platform/result.h"

namespace tavlen::papers {

// Shown when a test cannot be started.
inline constexpr const char* kTestStartFailedMessage = "试卷启动出错！答题表未能写入，请重试。";
// Shown when a question's mark cannot be saved.
inline constexpr const char* kMarkFailedMessage = "标记出错！本题的标记未能保存。";

// "开始": with a paper chosen, switches the keypad polling on and starts the test; without one
// shows "请选择一个试卷！". A start that fails is shown and no test starts.
void buttks_Click(papers::PapersContext& ctx);

// Starts a test on the current paper: the answer sheet seeded with the saved answers, the
// per-question arrays, the recent-paper row, question 1 shown, the exam clock started and the
// study period opened (an open one is kept). Does nothing without a paper, while
// PaperViewCurrent is set, or for a paper without questions (the running sheet stays). The
// sheet and the recent-paper row are written all or nothing; on an error nothing starts and
// a running test goes on with its own sheet.
Status Ksksaa(papers::PapersContext& ctx);

// Registers key as the current recent paper (RecentPaperKey): creates its 最近试卷表 row
// (resume point "1", question count) or stamps the existing row's start time.
Status Zjsjadd(papers::PapersContext& ctx, const std::string& key);

// Fills the answer sheet for the start and registers key as the recent paper (Zjsjadd), all or
// nothing. Gives the kinds of the sheet's rows in order.
Result<std::vector<std::string>> StartAnswerSheet(papers::PapersContext& ctx,
                                                  const std::string& key, papers::SheetStart start);

// Stores n as the resume point of the recent paper.
Status Zjsjupdate(papers::PapersContext& ctx, int n, const std::string& answer = "");

// "下一题": shows the next question, or "这是最后一道题!" on the last one.
void xytcs(papers::PapersContext& ctx);

// Stores a typed answer of question n of the running paper as answer capture does: sheet,
// resume point, study field ksda and a track row, all or nothing.
Status dacp(papers::PapersContext& ctx, int n, const std::string& text);

// Toggles the mark of question n; gives the new mark "1" or "0".
Result<std::string> ZjsjUpdateBj(papers::PapersContext& ctx, int n);

// Stores the note of question n (at most 200 characters are kept).
Status ZjsjUpdatePz(papers::PapersContext& ctx, int n, const std::string& text);

// "交卷": the hand-in, asking for confirmation unless the time limit was reached.
void buttjj_Click(papers::PapersContext& ctx);

// Ends a running test without hand-in: "已放弃！". The answers given so far stay stored.
void AbandonTest(papers::PapersContext& ctx);

// What every render of a question in a test window does after writing the page: opens a
// study period when none is open, starts the idle count for question n and switches the exam
// clock on while a test runs.
void QuestionShown(papers::PapersContext& ctx, int n);

}  // namespace tavlen::papers
