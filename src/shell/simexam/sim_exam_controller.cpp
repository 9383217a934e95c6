/*
 * Runs an exam window that shows one question at a time and records the answers given in it. cxa
 * reads the question's sheet row and bank row, writes the panes and publishes the question to the
 * shared session; xx then sets the controls from examAnswer_, and ShowQuiet joins the two so that
 * showing a question records nothing. Clicks update examAnswer_ and pass it on to be captured.
 * Dialogs started through RunDialog end in Form_Activate, which brings the window up to date with
 * the session. A test is started from the menu by buttks, which restores the earlier paper if
 * StartOnPaper fails.
 */
#include "shell/simexam/sim_exam_controller.h"

#include "common/database/bank_store.h"
#include "common/database/databases.h"
#include "common/util/date_time_text.h"
#include "pages/bank_text_html.h"
#include "pages/keypad/saved_keypad_option.h"
#include "pages/page_parts.h"
#include "pages/page_writers.h"
#include "pages/question_kinds.h"
#include "papers/answer_sheet.h"
#include "papers/answer_store.h"
#include "papers/current_paper.h"
#include "papers/judge_answer.h"
#include "papers/paper_tables.h"
#include "papers/study_records.h"
#include "papers/test_run.h"
#include "platform/ui/failure_report.h"
#include "shell/paper_tree/paper_tree_controller.h"

namespace tavlen::shell {
namespace {

namespace k = pages::kinds;

}  // namespace

Frmfz::Frmfz(const FrmfzParts& parts)
    : p_(parts), common_(parts.ctx, parts.pump, kExamWindowTable, Hooks()) {}

ExamWindowHooks Frmfz::Hooks() {
    // Captures a pointer to member rather than the function itself, so the dialog is looked up in
    // p_ when the hook runs.
    auto slot = [this](std::function<void()> FrmfzParts::*dialog) {
        return [this, dialog] { RunDialog(p_.*dialog); };
    };
    return {.showQuestion = [this](int n) { ShowQuiet(n); },
            .jumpBeyond = [this] { OpenQuestionChooser(); },
            .unloadNoticePopup =
                [this] {
                    if (p_.unloadNoticePopup) p_.unloadNoticePopup();
                },
            .candidateInfo = slot(&FrmfzParts::candidateInfo),
            .calculator = slot(&FrmfzParts::calculator),
            .note =
                [this](int n) {
                    RunDialog([this, n] {
                        if (p_.note) p_.note(n);
                    });
                },
            .close =
                [this] {
                    if (p_.close) p_.close();
                }};
}

// Guards the calls that carry the question over to the main window: with no subject, or with the
// no-exam text in its place, there is none to carry.
bool Frmfz::HasSubject() const {
    const std::string& subject = common_.state().subject;
    return !subject.empty() && subject != kNoExamSubject;
}

void Frmfz::EnableQuestionButtons(bool on) {
    state_.previousEnabled = state_.chooseEnabled = state_.nextEnabled = on;
    state_.markEnabled = state_.referenceEnabled = on;
}

// ---- load, activation, unload ----

void Frmfz::Form_Load() {
    // With a running test the window opens on the question the session is at; otherwise the panes
    // are blanked. The menu shows only while no test runs, and the no-exam flag is cleared so that
    // the first activation does not act on an old one.
    papers::TestSession& s = p_.ctx.session;
    common_.Load();
    s.examWindowNoExam = false;
    if (s.questionSubject.empty() && s.paperKey.empty()) EnableQuestionButtons(false);
    if (s.TestRunning()) {
        cxa(QuestionOnScreen());
        if (s.questionKind != pages::kinds::kJudge) xx();
        common_.tsa(s.questionKind);
    } else {
        brwinit();
    }
    state_.menuVisible = !s.TestRunning();
}

void Frmfz::Form_Activate() {
    papers::TestSession& s = p_.ctx.session;
    // A dialog of the window that returns after the window was unloaded (the time limit
    // closes both) finds nothing to show; one that returns during the activation has it run
    // again once it ends.
    if (!loaded()) return;
    // A dialog opened during common_.Activate() ends in a nested call here. It only leaves a
    // request, so two activations never interleave.
    if (activating_) {
        reactivate_ = true;
        return;
    }
    activating_ = true;
    // A practice hand-in while the window was hidden ended its test.
    if (s.examWindowNoExam) {
        s.examWindowNoExam = false;
        NoExam();
    }
    // Sampled before Activate(), because the test below looks for the flag going from false to
    // true during that call.
    const bool viewWasCurrent = s.paperViewCurrent;
    const bool went = common_.Activate();
    // A test started while the window stood in its no-exam state is worked as any other.
    if (went && !viewWasCurrent && s.paperViewCurrent && questionShown_) {
        EnableQuestionButtons(true);
        state_.handInEnabled = true;
    }
    // The controls again, quietly: they show the sheet's answer, so nothing is to be recorded.
    if (went && !examAnswer_.empty()) ShowQuiet(0);
    activating_ = false;
    // Both flags are reset before the repeat; with activating_ still set, the call would only file
    // another request and return.
    if (reactivate_) {
        reactivate_ = false;
        Form_Activate();
    }
}

void Frmfz::Form_Unload() {
    common_.Unload();
}

// The activation runs even when the dialog is not set, so callers can rely on it either way.
void Frmfz::RunDialog(const std::function<void()>& dialog) {
    if (dialog) dialog();
    Form_Activate();
}

// ---- a question ----

void Frmfz::ShowQuiet(int n) {
    // 0 keeps the question on screen and only sets its controls again. While optionsQuiet_ is set,
    // Option_Click moves the selection but records nothing.
    if (n > 0) cxa(n);
    optionsQuiet_ = true;
    xx();
    optionsQuiet_ = false;
}

void Frmfz::cxa(int n) {
    papers::TestSession& s = p_.ctx.session;
    if (s.paperKey.empty() || n <= 0) return;
    // Runs before the sheet row is read, so everything below works on the row as this check leaves
    // it.
    p_.check.VerifyAndRefreshQuestion(n);
    auto sheet = papers::ReadSheetRow(p_.ctx.work(), n);
    // A failed read or a missing row returns before any session or window state changes, so the
    // previous question stays up.
    if (!sheet.ok() || !*sheet) return;
    const platform::db::Row& row = **sheet;
    const std::string id = row["标识"].asText();
    s.SetQuestionId(n, id);
    auto bankRow = common::ReadBankQuestion(p_.ctx.bank(), pages::parts::IdValue(id));
    std::optional<platform::db::Row> bank;
    if (bankRow.ok()) bank = std::move(bankRow).value();
    // Gives a null value for every column when the bank row could not be read, so the code below
    // needs no separate path for that case.
    auto col = [&](const char* name) { return bank ? (*bank)[name] : platform::db::Value(); };

    // Without its bank row the question keeps the sheet's subject and kind.
    const std::string subject = bank ? col("题型").asText() : row["题型"].asText();
    const std::string kind = bank ? col("单多判").asText() : row["单多判"].asText();
    s.currentQuestionSubject = subject;
    s.currentQuestionId = id;
    s.questionKind = kind;
    s.questionId = id;
    s.questionNumberText = std::to_string(n);
    s.mainQuestionNumber = n;
    s.questionSubject = subject;
    common_.SetSubject(subject);
    questionShown_ = true;

    const pages::PageLook look = p_.display.Look();
    const std::string stem = pages::DecodeBankHtml(p_.codec, col("题目"));
    pages::WriteQuestionPage(*p_.panes[0], look, stem);

    // The answer on the sheet: what the candidate answered in this test.
    const std::string answer(papers::EffectiveAnswer(row["正确项"].asText()));
    examAnswer_ = answer;
    s.currentAnswer = answer;

    OptionTexts texts;
    // True/false leaves all texts empty, so Txdisp hides the rows and JudgeLayout then shows the
    // first two.
    if (kind != k::kJudge) {
        for (size_t i = 0; i < texts.size(); ++i) {
            const std::string column = std::string("选项") + pages::parts::kLetters[i];
            texts[i] = pages::DecodeBankHtml(p_.codec, col(column.c_str()));
            // Pane 0 is the stem, so option i goes to pane i + 1: C, at i = 2, is written to pane
            // 3.
            pages::WriteQuestionPage(*p_.panes[i + 1], look, texts[i]);
        }
    }
    Txdisp(state_.controls, kind, texts);
    if (kind == k::kJudge) {
        JudgeLayout(state_.controls);
        pages::WriteQuestionPage(*p_.panes[1], look, "正确");
        pages::WriteQuestionPage(*p_.panes[2], look, "错误");
        // Panes 3 to 5 belong to C, D and E and would otherwise keep the options of an earlier
        // question.
        for (size_t i = 3; i < p_.panes.size(); ++i) p_.panes[i]->Navigate("about:blank");
    }
    common_.ShowMarkOf(subject, id);

    const std::string key = pages::parts::JudgeLetters(col("正确项").asText());
    // Without an explanation an empty string is passed, so ReferenceText leaves out that line and
    // the page number does not appear alone.
    const bool hasExplanation = !col("答案解释").asText().empty();
    const std::string reference = ReferenceText(
        key, hasExplanation ? pages::parts::ExplanationText(col("答案解释"), col("页码")) : "",
        s.paperKey);
    // The typed box shows the typed answer of the sheet; filling it records nothing.
    state_.controls.typedText = answer;
    common_.tsa(kind);
    state_.referenceCaption = ReferenceCaption(key, p_.options.autoShow);
    s.SetAnswerBlock(n, AnswerBlock(n, look.fontColor, stem, texts, reference));
    papers::QuestionShown(p_.ctx, n);
}

void Frmfz::xx() {
    // While the boxes are being filled, a change that arrives as Check_Click returns before it
    // rebuilds examAnswer_; otherwise a half-filled set could be recorded as the answer.
    checksArmed_ = false;
    SetFromAnswer(state_.controls, examAnswer_);
    checksArmed_ = true;
}

void Frmfz::brwinit() {
    for (platform::browser::PageBrowser* pane : p_.panes) pane->Navigate("about:blank");
}

void Frmfz::NoExam() {
    brwinit();
    // Makes the option, check and typed-answer handlers ignore input until cxa shows a question
    // again.
    questionShown_ = false;
    common_.SetSubject(kNoExamSubject);
    EnableQuestionButtons(false);
    state_.handInEnabled = false;
    for (OptionRow& r : state_.controls.rows) r.optionVisible = r.checkVisible = false;
    state_.controls.typedVisible = false;
}

// ---- answer controls ----

void Frmfz::Option_Click(int k) {
    papers::TestSession& s = p_.ctx.session;
    if (k < 1 || k > 5 || !questionShown_) return;
    for (size_t i = 0; i < state_.controls.rows.size(); ++i)
        state_.controls.rows[i].optionSelected = static_cast<int>(i) == k - 1;
    // The selection has already moved at this point; multiple choice takes its answer from the
    // check boxes, and a quiet refresh must not record.
    if (s.questionNumberText.empty() || s.questionKind == k::kMultiple || optionsQuiet_) return;
    // k counts from 1, so k = 3 gives "C".
    examAnswer_ = std::string(1, static_cast<char>('A' + k - 1));
    p_.capture.Getabfz_fz(k);
}

void Frmfz::Check_Click(int k, bool ticked) {
    if (k < 1 || k > 5 || !questionShown_) return;
    state_.controls.rows[k - 1].checkTicked = ticked;
    if (!checksArmed_) return;
    // The whole answer is rebuilt on each click: with A and C ticked, ticking B sends "ABC", and
    // unticking the last box sends an empty answer.
    examAnswer_ = TickedLetters(state_.controls);
    p_.capture.fzGetA(QuestionOnScreen(), examAnswer_);
}

void Frmfz::txtsr_Change(const std::string& text) {
    if (!questionShown_) return;
    state_.controls.typedText = text;
    (void)platform::ui::ReportFailure(p_.ctx.prompt, p_.ctx.log,
                                      papers::dacp(p_.ctx, QuestionOnScreen(), text),
                                      papers::kAnswerStoreFailedMessage);
}

// ---- navigation ----

void Frmfz::xyt() {
    checksArmed_ = true;
    if (p_.ctx.session.paperKey.empty()) return;
    const int m = QuestionOnScreen() + 1;
    // Past the last row the chooser opens instead: on question 50 of 50, m is 51.
    if (m > common_.TestRows()) {
        OpenQuestionChooser();
        return;
    }
    if (m > 0) ShowQuiet(m);
}

void Frmfz::SmartNetXpButton11_Click() {
    checksArmed_ = true;
    if (p_.ctx.session.paperKey.empty()) return;
    const int m = QuestionOnScreen() - 1;
    // On question 1, m is 0 and nothing happens.
    if (m > 0) ShowQuiet(m);
}

void Frmfz::SmartNetXpButton3_Click() {
    OpenQuestionChooser();
}

void Frmfz::OpenQuestionChooser() {
    RunDialog(p_.questionChooser);
}

void Frmfz::XPbutton1_Hover() {
    papers::TestSession& s = p_.ctx.session;
    const int n = QuestionOnScreen();
    if (!s.TestRunning() || n == 0) return;
    // The key is read from the paper, not from the bank row that cxa uses. A failed read is logged
    // and leaves the caption with its prefix alone.
    auto key = papers::ReadPaperQuestionKey(p_.ctx.work(), s.paperKey, s.QuestionId(n));
    state_.referenceCaption = "参考答案：" + pages::parts::JudgeLetters(key ? *key : std::string());
    if (!key) p_.ctx.log.Write("answer key unreadable", key.error());
    if (p_.answerPopup) RunDialog([this, n] { p_.answerPopup(n); });
}

void Frmfz::XPbutton3_Click() {
    papers::TestSession& s = p_.ctx.session;
    if (HasSubject()) p_.ctx.views.Question().ShowQuestion(QuestionOnScreen());
    // Goes back to the keypad choice saved in the INI file, dropping whatever the session held
    // while this window was open.
    s.keypadOption = pages::SavedKeypadOption(p_.ctx.IniPath());
    s.paperViewCurrent = false;
    if (p_.close) p_.close();
}

// ---- the menu ----

void Frmfz::Command1_Click(int index) {
    papers::TestSession& s = p_.ctx.session;
    // Cases that break fall through to hiding the menu at the end. The display and rating cases
    // hide it themselves, because Form_Activate has to run after that, and case 4 leaves the menu
    // as it is.
    switch (index) {
        case 0:
            buttks();
            break;
        case 1:
            p_.options.SetAutoShow(true);
            break;
        case 2:
            p_.options.SetManualShow(true);
            break;
        case 3:
            if (p_.displayDialog) p_.displayDialog();
            s.paperViewCurrent = false;
            state_.menuVisible = false;
            Form_Activate();
            return;
        case 4:
            if (p_.hide) p_.hide();
            if (HasSubject()) p_.ctx.views.Question().ShowQuestion(QuestionOnScreen());
            return;
        case 5:
            state_.menuVisible = false;
            if (p_.ratingDialog) p_.ratingDialog(QuestionOnScreen());
            Form_Activate();
            return;
        default:
            return;
    }
    state_.menuVisible = false;
}

// ---- the menu's own start ----

void Frmfz::buttks() {
    papers::TestSession& s = p_.ctx.session;
    const std::string before = s.paperKey;
    // Serves as the chooser's reply: it is set here, and a choice counts only if the chooser
    // clears it. If it is still set, the choice was cancelled or no chooser is set, and the
    // earlier paper comes back.
    s.paperViewCurrent = true;
    if (p_.paperChooser) p_.paperChooser();
    if (s.paperViewCurrent) {
        papers::SetCurrentPaper(p_.ctx, before);
        return;
    }
    // The window answers choice and true/false questions only, whichever way a paper comes.
    if (PaperHasCompoundKind(p_.ctx.work(), s.paperKey)) {
        papers::SetCurrentPaper(p_.ctx, before);
        p_.ctx.prompt.Message(kCompoundNotSupported);
        return;
    }
    // StartOnPaper reports failure before it changes the window or the clock, so putting the paper
    // key back is enough here.
    if (!StartOnPaper()) {
        papers::SetCurrentPaper(p_.ctx, before);
        p_.ctx.prompt.Message(kMenuStartFailed, kMenuStartFailedTitle);
    }
}

bool Frmfz::StartOnPaper() {
    papers::TestSession& s = p_.ctx.session;
    const std::string key = s.paperKey;
    const int count = common_.TestRows();
    // A paper without rows is refused before the answer sheet is touched.
    if (count == 0) return false;
    // The sheet with empty answers and the recent-paper row, or nothing: a running test keeps
    // its own sheet when the new one cannot be written.
    auto written = papers::StartAnswerSheet(p_.ctx, key, papers::SheetStart::Exam);
    if (!written) {
        p_.ctx.log.Write("Frmfz.buttks", written.error());
        return false;
    }
    const std::vector<std::string> kinds = std::move(written).value();
    EnableQuestionButtons(true);
    common_.state().nextEnabled = true;
    state_.handInEnabled = true;
    checksArmed_ = true;
    if (p_.startupNotice) p_.startupNotice();
    s.elapsedDigits = {};
    // A new exam gets its whole time.
    s.strip.progressValue = 0;
    s.testQuestionCountText = std::to_string(count);
    s.testQuestionCount = count;
    // The arrays are sized before the kinds are stored and before ShowQuiet(1), since cxa stores
    // the question's id and answer block in the session by number.
    s.SizeQuestionArrays(count);
    // The kinds come in question order from index 0, while the session counts from 1: kinds[0]
    // belongs to question 1.
    for (size_t i = 0; i < kinds.size(); ++i) s.SetQuestionKind(static_cast<int>(i) + 1, kinds[i]);

    ShowQuiet(1);
    // A second start or another paper is blocked on the main window's strip while the test runs;
    // hand-in and navigation are opened instead.
    s.strip.startEnabled = false;
    s.strip.paperChoiceEnabled = false;
    s.strip.handInEnabled = s.strip.chooseEnabled = true;
    s.strip.previousEnabled = s.strip.nextEnabled = true;
    // Started after the elapsed digits and the progress value were reset, and after the first
    // question is up.
    papers::StartExamClock(s);
    s.strip.status = "测试正在进行中......";
    common_.tsa(s.questionKind);
    common_.TestStarted();
    common_.SetSubject(s.questionSubject);
    return true;
}

}  // namespace tavlen::shell
