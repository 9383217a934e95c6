#pragma once
// The simulated exam's controller over the core as the program builds it, with its six panes
// in headless browsers and its dialogs as recording slots.
#include <memory>
#include <string>
#include <vector>

#include "shell/practice/practice_fixture.h"
#include "shell/simexam/sim_exam_controller.h"

namespace tavlen::testing {

class SimExamTest : public PagesTest {
  protected:
    SimExamTest() {
        for (auto& pane : panes) pane.SetAppPath(folder.appPath());
        session.subjects = {"药学专业知识一"};
        active = pages::ActiveWindow::SimulatedExam;
    }
    // A single-choice, a multiple-choice, a true/false and a typed-answer question, started
    // as the running test.
    void StartMixedPaper() {
        single = Add(Question("单项选择题", "单选题干", "B"));
        multiple = Add(Question("多项选择题", "多选题干", "ACE", {"甲", "乙", "丙", "丁", "戊"}));
        judge = Add(Question("判断题", "判断题干", "T", {}));
        typed = Add(Question("简答题", "简答题干", std::nullopt, {"参考答案"}));
        ASSERT_NO_FATAL_FAILURE(StartChapterPaper());
    }
    std::unique_ptr<shell::Frmfz> Open() {
        auto w = std::make_unique<shell::Frmfz>(shell::FrmfzParts{
            .ctx = ctx,
            .display = display,
            .codec = root.codec(),
            .capture = capture,
            .check = check,
            .options = options,
            .pump = pump,
            .panes = {&panes[0], &panes[1], &panes[2], &panes[3], &panes[4], &panes[5]},
            .unloadNoticePopup = [this] { calls.push_back("unload frmTip"); },
            .candidateInfo = [this] { calls.push_back("Frmksxx"); },
            .calculator = [this] { calls.push_back("frmjsq"); },
            .note = [this](int n) { calls.push_back("frmpz" + std::to_string(n)); },
            .questionChooser =
                [this] {
                    calls.push_back("frmbj");
                    session.jumpToQuestion = chooserAnswer;
                    if (whileChooserOpen) whileChooserOpen();
                },
            .paperChooser =
                [this] {
                    calls.push_back("Frmts");
                    if (!paperAnswer.empty()) {
                        session.paperKey = paperAnswer;
                        session.paperViewCurrent = false;
                    }
                },
            .displayDialog = [this] { calls.push_back("Frmzhzt"); },
            .ratingDialog = [this](int n) { calls.push_back("frmxjrd" + std::to_string(n)); },
            .answerPopup = [this](int n) { calls.push_back("frmdajs" + std::to_string(n)); },
            .startupNotice = [this] { calls.push_back("notice on"); },
            .hide = [this] { calls.push_back("hide"); },
            .close = [this] { calls.push_back("close"); }});
        return w;
    }
    // Loads the window and activates it, as its first showing does.
    std::unique_ptr<shell::Frmfz> Show() {
        auto w = Open();
        w->Form_Load();
        w->Form_Activate();
        return w;
    }
    std::string PaneText(int i) {
        return platform::browser::HtmlDocument::Text(panes[i].document().root());
    }
    std::int64_t TrackRows() { return Count("SELECT count(*) FROM stgjb"); }

    std::int64_t single = 0, multiple = 0, judge = 0, typed = 0;
    platform::browser::HeadlessBrowser panes[6];
    RecordingCheck check;
    std::vector<std::string> calls;
    int chooserAnswer = 0;                   // what frmbj hands back
    std::function<void()> whileChooserOpen;  // runs inside frmbj's modal showing
    std::string paperAnswer;                 // the paper Frmts chooses, "" = none
};

}  // namespace tavlen::testing
