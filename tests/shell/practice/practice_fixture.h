#pragma once
// The practice window's controller over the core as the program builds it, with its page in a
// headless browser, a recording question check and counters of the window's calls.
#include <memory>
#include <string>
#include <vector>

#include "common/settings/ini_file.h"
#include "pages/page_element_contract.h"
#include "pages/pages_fixture.h"
#include "papers/study_time.h"
#include "shell/practice/practice_controller.h"
#include "shell/recording_dialogs.h"

namespace tavlen::testing {

// Records the questions the background check was asked for.
class RecordingCheck : public pages::QuestionCheck {
  public:
    std::vector<int> checked;
    void VerifyAndRefreshQuestion(int n) override { checked.push_back(n); }
};

class PracticeWindowTest : public PagesTest {
  protected:
    PracticeWindowTest() {
        webBrowser1.SetAppPath(folder.appPath());
        session.subjects = {"药学专业知识一"};
        active = pages::ActiveWindow::Practice;
    }
    // A chapter paper of n single-choice questions, chosen as the current paper.
    void ChapterOf(int n, const std::string& kind = "单项选择题") {
        for (int i = 1; i <= n; ++i) Add(Question(kind, "题" + std::to_string(i), "B"));
        session.paperKey = papers::Zjsj2(ctx, "K_药学专业知识一_章节练习_第一章_1");
        ASSERT_FALSE(session.paperKey.empty());
    }
    std::unique_ptr<shell::FrmTkLx> Open() {
        auto w = std::make_unique<shell::FrmTkLx>(
            shell::PracticeWindowParts{.ctx = ctx,
                                       .display = display,
                                       .codec = root.codec(),
                                       .capture = capture,
                                       .script = root.script(),
                                       .check = check,
                                       .handIn = *root.handIn(),
                                       .dialogs = dialogs,
                                       .page = webBrowser1,
                                       .versionText = "V2.91",
                                       .showMain = [this] { ++mainShown; },
                                       .hideMain = [this] { ++mainHidden; },
                                       .displayDialog = [] {},
                                       .calculator = [] {},
                                       .close = [this] { ++closes; }});
        return w;
    }
    // The question numbers on the page, from the descriptors of simple questions.
    std::vector<int> Shown() {
        std::vector<int> out;
        for (int n = 1; n <= 200; ++n)
            if (webBrowser1.document().FindById(pages::contract::PracticeSimpleDescriptorId(n)))
                out.push_back(n);
        return out;
    }
    static std::vector<int> Range(int from, int to) {
        std::vector<int> v;
        for (int i = from; i <= to; ++i) v.push_back(i);
        return v;
    }

    platform::browser::HeadlessBrowser webBrowser1;
    RecordingCheck check;
    RecordingDialogs dialogs;
    int mainShown = 0, mainHidden = 0, closes = 0;
};

}  // namespace tavlen::testing
