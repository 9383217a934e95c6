/*
 * Turns clicks in the paper tree into a running paper. trv_Click sorts a node into predicted
 * chapter, root or single paper; the paper is then composed, downloaded or looked up, made the
 * session's current paper, and started as a test or handed to a study window. The session carries
 * the state between these steps: composedPaperKey tells whether a composer made something, and
 * studyMode holds the chosen mode. The current paper must be set before StartTest or a dispatch.
 */
#include "shell/paper_tree/paper_tree_controller.h"

#include <algorithm>

#include "common/database/bank_store.h"
#include "common/settings/ini_file.h"
#include "papers/classified_paper.h"
#include "papers/current_paper.h"
#include "papers/exam_clock.h"
#include "papers/paper_tables.h"
#include "papers/test_run.h"
#include "shell/base/not_available.h"

namespace tavlen::shell {

using papers::StudyMode;

bool PaperHasCompoundKind(platform::db::Database& work, const std::string& paperKey) {
    // A count that cannot be read is treated as no compound kind, so it does not turn a simulated
    // exam away.
    auto v = papers::CountCompoundRows(work, paperKey);
    return v && *v > 0;
}

void PaperTreeController::LoadTreeview2() {
    p_.state.subjectText = common::IniRead(p_.ctx.IniPath(), "xhqset", "mrkm");
    const auto& items = p_.ctx.session.subjects;
    // The first item of the subject list matters only when no default subject is stored; it is
    // then the one left out of the tree.
    tree_.LoadTreeview2(p_.state.subjectText, items.empty() ? "" : items.front());
    p_.state.treeExpanded = true;
}

void PaperTreeController::xskmF() {
    const std::string subject = p_.state.subjectText;
    // An empty choice clears the tree but leaves the panel's subject and the stored default as
    // they were.
    if (!subject.empty()) p_.panel.subject = subject;
    tree_.BuildForSubject(subject);
    if (!subject.empty()) {
        // Only the default subject of the next start depends on it: a failed write is logged,
        // not worth an interruption.
        if (Status saved = common::IniWrite(p_.ctx.IniPath(), "xhqset", "mrkm", subject); !saved)
            p_.ctx.log.Write("mrkm", saved.error());
    }
    p_.state.treeExpanded = true;
}

void PaperTreeController::xskm_Click(const std::string& subject) {
    p_.state.subjectText = subject;
    xskmF();
}

void PaperTreeController::trv_Click(const std::string& key) {
    auto& s = p_.ctx.session;
    const auto& items = s.subjects;
    // A text that is not in the subject list is replaced by the panel's subject before the
    // questions, counts and downloads below use it.
    if (std::find(items.begin(), items.end(), p_.state.subjectText) == items.end())
        p_.state.subjectText = p_.panel.subject;
    s.composedPaperKey.clear();
    s.questionSubject = p_.state.subjectText;

    const TreeNode* node = tree_.nodes().Find(key);
    if (node == nullptr) return;
    const TreeNode* parent = tree_.nodes().ParentOf(key);
    // Predicted chapters also have "K_" keys, so they must be caught here; otherwise they would
    // open without the comparison with the server.
    if (parent != nullptr && parent->text == kPredictedRoot) {
        ClickPredictedChapter(*node, *parent);
        return;
    }
    // Subjects, categories and fixed roots all have keys that begin with "Root"; what is left is a
    // chapter ("K_") or a stored paper ("H_").
    if (key.rfind("Root", 0) == 0) {
        ClickRoot(*node);
        return;
    }
    OpenPaper(*node);
}

void PaperTreeController::ClickPredictedChapter(const TreeNode& node, const TreeNode& parent) {
    const std::string subject = p_.state.subjectText;
    const std::string chapter = node.text;
    const auto serverCount = p_.predicted.ServerCount(parent.text, subject, chapter);
    // An unreadable local count becomes 0, which leads to the download question. Counts of 40 and
    // 40 open the paper at once, while 40 and 38, or 0 and 0, ask first.
    const auto local = common::CountChapterQuestions(p_.ctx.bank(), parent.text, subject, chapter);
    if (!local) p_.ctx.log.Write("chapter count unreadable", local.error());
    const long long localCount = local ? *local : 0;
    // A count the server did not give counts as different: the download is offered.
    if (!serverCount || *serverCount != localCount || localCount == 0) {
        if (!p_.ctx.prompt.YesNo(kPredictedDownloadQuestion)) return;
        p_.state.testFrameEnabled = false;
        p_.state.progressVisible = true;
        const Status st = p_.predicted.Download(parent.text, subject, chapter);
        p_.state.progressVisible = false;
        p_.state.testFrameEnabled = true;
        if (!st.ok()) p_.ctx.prompt.Message(st.error());
        // Runs after a failed download too. It rebuilds the tree and so destroys the nodes that
        // node and parent refer to; neither may be used after it. The chapter is not opened here,
        // so it takes another click.
        xskmF();
        return;
    }
    OpenPaper(node);
}

void PaperTreeController::ClickRoot(const TreeNode& node) {
    const std::string& text = node.text;
    const bool storedRoot = std::any_of(std::begin(kStoredPaperRoots), std::end(kStoredPaperRoots),
                                        [&](const FixedRoot& r) { return text == r.text; });
    // Subjects, categories and the predicted root end here without any action.
    if (!storedRoot) return;
    const std::string subject = p_.state.subjectText;
    if (text != std::string("细分试卷") && !p_.ctx.prompt.YesNo("是否生成" + subject + text + "？"))
        return;
    if (!p_.composers.Available(text)) {
        p_.ctx.prompt.Message(kNotAvailableYet);
        return;
    }
    p_.panel.subject = subject;
    p_.composers.Compose(text, subject);
    auto& s = p_.ctx.session;
    // No paper was composed, so the current paper stays and no test starts.
    if (s.composedPaperKey.empty()) return;
    papers::SetCurrentPaper(p_.ctx, s.composedPaperKey);
    StartTest();
}

void PaperTreeController::OpenPaper(const TreeNode& node) {
    // The mode is asked before anything changes, so a cancelled choice leaves the current paper in
    // place.
    const StudyMode mode = p_.modeChooser.Choose();
    if (mode == StudyMode::None) return;
    auto& s = p_.ctx.session;
    if (node.key.rfind("K", 0) == 0) {
        papers::SetCurrentPaper(p_.ctx, papers::Zjsj2(p_.ctx, node.key));
    } else {
        const TreeNode* parent = tree_.nodes().ParentOf(node.key);
        // A stored paper's key is its root's text and its name: "A" under "综合试卷" gives "综合试卷_A".
        papers::SetCurrentPaper(p_.ctx, (parent ? parent->text : "") + "_" + node.text);
    }
    s.paperViewCurrent = false;
    s.strip.status.clear();
    s.studyMode = mode;
    DispatchFromTree(mode);
    // The mode holds only during the dispatch, which reads and may change it; Zjsjselect leaves
    // its mode set.
    s.studyMode = StudyMode::None;
}

bool PaperTreeController::Available(StudyWindow window) {
    if (p_.windows.Available(window)) return true;
    p_.ctx.prompt.Message(kNotAvailableYet);
    return false;
}

void PaperTreeController::StartTest() {
    papers::buttks_Click(p_.ctx);
    p_.ctx.session.testPanelActive = true;
}

void PaperTreeController::StopForPractice() {
    auto& strip = p_.ctx.session.strip;
    strip.chooseEnabled = strip.nextEnabled = strip.previousEnabled = strip.handInEnabled = false;
    strip.startEnabled = strip.paperChoiceEnabled = true;
    papers::StopExamClock(p_.ctx.session);
}

void PaperTreeController::DispatchFromTree(StudyMode mode) {
    auto& s = p_.ctx.session;
    switch (mode) {
        case StudyMode::BankTest:
            StartTest();
            return;
        case StudyMode::BankPractice:
            // Checked before StopForPractice, so that an unavailable window leaves the strip and
            // the exam clock untouched.
            if (!Available(StudyWindow::Practice)) return;
            p_.ctx.session.keypadOption = false;
            StopForPractice();
            p_.windows.OpenPractice();
            return;
        case StudyMode::SimulatedExam:
            // A paper with compound kinds falls back to the advanced review. The session's mode is
            // changed first to match, and the second call cannot recurse further, as that case
            // does not dispatch again.
            if (PaperHasCompoundKind(p_.ctx.work(), s.paperKey)) {
                p_.ctx.prompt.Message(kCompoundNotSupported);
                s.studyMode = StudyMode::AdvancedReview;
                DispatchFromTree(StudyMode::AdvancedReview);
                return;
            }
            if (!Available(StudyWindow::SimulatedExam)) return;
            p_.windows.UnloadNoticePopup();
            // The test is started before the window is shown, and only once the window is known to
            // be available.
            StartTest();
            p_.ctx.session.keypadOption = false;
            p_.windows.ShowSimulatedExam();
            return;
        case StudyMode::AdvancedReview:
            if (!Available(StudyWindow::AdvancedReview)) return;
            p_.windows.UnloadNoticePopup();
            StartTest();
            p_.windows.ShowAdvancedReview();
            return;
        case StudyMode::None:
            return;
    }
}

void PaperTreeController::Zjsjselect() {
    auto& s = p_.ctx.session;
    s.studyMode = p_.modeChooser.Choose();
    const std::string& key = s.paperKey;
    // The suffix is four characters of three bytes each in UTF-8, hence 12. The size test must
    // come first, since a shorter key would make the start position wrap round and compare throw.
    if (key.size() >= 12 && key.compare(key.size() - 12, 12, "分类试卷") == 0)
        papers::ZjsjZj(p_.ctx);
    s.paperViewCurrent = false;
    // With no mode chosen nothing starts, but the steps above have already run.
    switch (s.studyMode) {
        case StudyMode::BankTest:
            StartTest();
            break;
        case StudyMode::BankPractice:
            if (!Available(StudyWindow::Practice)) break;
            StopForPractice();
            p_.windows.OpenPractice();
            break;
        case StudyMode::SimulatedExam:
            if (!Available(StudyWindow::SimulatedExam)) break;
            StartTest();
            p_.windows.ShowSimulatedExam();
            break;
        case StudyMode::AdvancedReview:
            if (!Available(StudyWindow::AdvancedReview)) break;
            StartTest();
            p_.windows.ShowAdvancedReview();
            break;
        case StudyMode::None:
            break;
    }
}

}  // namespace tavlen::shell
