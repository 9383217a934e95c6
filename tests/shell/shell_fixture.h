/*
 * Lets tests drive a real PaperTreeController while the services it is built with give scripted
 * replies. A test fills the public fields of a fake, acts on treeCtl, then reads the lists and
 * counters the fake kept. FakeStudyWindows and FakeComposers take the fixture's session by
 * reference, so a composed key lands in the session the test itself checks.
 */
#pragma once
// The papers context with recording fakes of what the paper tree and the main window open.
#include <deque>
#include <string>
#include <vector>

#include "papers/papers_fixture.h"
#include "shell/main_window/main_window_host.h"
#include "shell/paper_tree/paper_tree_controller.h"

namespace tavlen::testing {

class FakePredicted : public shell::PredictedPapers {
  public:
    std::vector<std::string> chapters;
    std::optional<long long> count;
    std::vector<std::string> downloads;
    std::vector<std::string> ListChapters(const std::string&, const std::string&) override {
        return chapters;
    }
    // count is empty until a test sets it; the arguments are ignored, so each chapter gets the
    // same answer.
    std::optional<long long> ServerCount(const std::string&, const std::string&,
                                         const std::string&) override {
        return count;
    }
    Status Download(const std::string&, const std::string&, const std::string& chapter) override {
        downloads.push_back(chapter);
        return Status::Ok();
    }
};

class FakeModeChooser : public shell::ModeChooser {
  public:
    std::deque<papers::StudyMode> answers;
    int shown = 0;
    papers::StudyMode Choose() override {
        // Counted before the queue is looked at, so a call without a scripted answer shows too;
        // that call gets None.
        ++shown;
        if (answers.empty()) return papers::StudyMode::None;
        auto m = answers.front();
        answers.pop_front();
        return m;
    }
};

// Records the windows opened, with whether a test ran at that moment.
class FakeStudyWindows : public shell::StudyWindows {
  public:
    explicit FakeStudyWindows(const papers::TestSession& s) : session(s) {}
    const papers::TestSession& session;
    bool available = true;
    std::vector<std::string> opened;
    bool Available(shell::StudyWindow) const override { return available; }
    void OpenPractice() override { opened.push_back("frmTkLx"); }
    void ShowSimulatedExam() override { opened.push_back("Frmfz"); }
    void ShowAdvancedReview() override { opened.push_back("FrmfzA3"); }
    void UnloadNoticePopup() override { opened.push_back("unload frmTip"); }
};

class FakeComposers : public shell::RootComposers {
  public:
    explicit FakeComposers(papers::TestSession& s) : session(s) {}
    papers::TestSession& session;
    bool available = true;
    std::string makes;  // the key a composition leaves in ComposedPaperKey
    std::vector<std::string> composed;
    bool Available(const std::string&) const override { return available; }
    void Compose(const std::string& root, const std::string&) override {
        composed.push_back(root);
        // Overwrites an earlier key, also with "" when the test left makes unset.
        session.composedPaperKey = makes;
    }
};

class ShellTest : public PapersTest {
  protected:
    ShellTest() { windows.available = true; }

    // The classified paper of a chapter node, composed as the tree does.
    std::string TreeKeyOf(const std::string& text) {
        // The first node with this text wins, so a test needs distinct node texts; "" means that
        // no node has it.
        for (const auto& n : treeCtl.tree().nodes().nodes())
            if (n.text == text) return n.key;
        return "";
    }

    shell::MainWindowState state;
    papers::PaperPanel panel;
    FakePredicted predicted;
    FakeModeChooser chooser;
    FakeStudyWindows windows{session};
    FakeComposers composers{session};
    // Declared last: it is built from the members above, which must exist by then.
    shell::PaperTreeController treeCtl{
        shell::PaperTreeParts{ctx, state, panel, predicted, chooser, windows, composers}};
};

}  // namespace tavlen::testing
