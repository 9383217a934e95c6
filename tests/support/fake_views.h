#pragma once
// Recording fakes of the windows' parts that the core calls up into.
#include <string>
#include <utility>
#include <vector>

#include "papers/papers_context.h"
#include "papers/right_wrong_list_view.h"
#include "papers/test_run.h"
#include "papers/test_views.h"
#include "shell/core_root.h"

namespace tavlen::testing {

// Records every call up into the pages and windows. ShowQuestion behaves like the main test
// page: it sets the boxes of the question on screen and runs the render's study-period step.
class FakeViews : public papers::QuestionView,
                  public papers::HandInService,
                  public papers::ExamWindows,
                  public papers::PaperTreeView,
                  public papers::TrackView,
                  public papers::RecordUploaderSwitch {
  public:
    papers::PapersContext* ctx = nullptr;
    std::vector<int> shown;
    std::vector<int> handIns;         // the argument of each hand-in
    std::vector<bool> limitAtHandIn;  // timeLimitReached during each hand-in
    int dialogCloses = 0;
    int clockTicks = 0;
    int treeReloads = 0;
    std::vector<std::pair<std::string, std::string>> tracksShown;
    int uploaderSwitches = 0;

    void ShowQuestion(int n) override {
        shown.push_back(n);
        auto& s = ctx->session;
        s.questionNumberText = std::to_string(n);
        s.currentQuestionId = s.QuestionId(n);
        papers::QuestionShown(*ctx, n);
    }
    void HandIn(int skip) override {
        handIns.push_back(skip);
        limitAtHandIn.push_back(ctx->session.timeLimitReached);
    }
    void ClockTicked(const papers::TestSession&) override { ++clockTicks; }
    void CloseExamDialogs() override { ++dialogCloses; }
    void ReloadPaperTree() override { ++treeReloads; }
    Status ShowQuestionTrack(const std::string& km, const std::string& bs) override {
        tracksShown.emplace_back(km, bs);
        return Ok();
    }
    std::string BuildSegmentsFont(const std::string& text) override {
        return "<font>" + text + "</font>";
    }
    void SwitchOn() override { ++uploaderSwitches; }

    papers::TestViews All() { return {this, this, this, this, this, this}; }
};

// Records what the hand-in shows in the right/wrong list.
class RecordingRightWrongList : public papers::RightWrongListView {
  public:
    std::vector<std::string> filters;
    std::vector<std::string> statuses;
    void ShowRightWrongList(const std::string& filter, int, int) override {
        filters.push_back(filter);
    }
    void ShowStatus(const std::string& text) override { statuses.push_back(text); }
};

// The windows still to be built, as recording fakes, attached to a core.
struct FakeWindows {
    FakeViews views;
    RecordingRightWrongList rightWrongList;
    pages::ActiveWindow active = pages::ActiveWindow::Main;  // the window in front

    void AttachTo(shell::CoreRoot& core) {
        views.ctx = &core.context();
        core.AttachWindows({.examWindows = &views,
                            .paperTree = &views,
                            .rightWrongList = &rightWrongList,
                            .activeWindow = [this] { return active; }});
    }
};

}  // namespace tavlen::testing
