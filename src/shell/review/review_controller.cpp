/*
 * Drives the advanced-review window: it draws one question of the paper at a time, shows its mark,
 * rating and mastery class from the study records, and turns buttons and keypad keys into moves
 * and writes. Moves end in cxa, which copies the sheet row into the session, refreshes the labels
 * and then renders. Steps shared with the simulated exam go to common_, which calls back into cxa
 * through its hooks. Form_Load registers the page, the marker and the renderer with the core, and
 * Form_Unload takes them back. Rendering and dialogs can let the window close, so handlers test
 * common_.loaded() again afterwards where they go on.
 */
#include "shell/review/review_controller.h"

#include <map>

#include "common/database/bank_store.h"
#include "common/util/numeric_value.h"
#include "pages/capture/attach_page_commands.h"
#include "pages/keypad/keypad_dispatcher.h"
#include "pages/page_parts.h"
#include "papers/answer_sheet.h"
#include "papers/paper_commands.h"
#include "papers/question_id.h"
#include "papers/study_records.h"
#include "papers/study_time.h"
#include "papers/test_run.h"
#include "platform/ui/failure_report.h"

namespace tavlen::shell {

namespace {
constexpr const char* kRatingFailed = "星级精华认定出错！本题的认定未能保存。";
}  // namespace

std::string MasteryClassMessage(const std::string& cls) {
    static const std::map<std::string, std::string> kMessages = {
        {"已经掌握", "试题自动分类：已经掌握（至少做了2次，做对率大于或等于60%）"},
        {"尚未掌握", "试题自动分类：尚未掌握（做对率大于等于50，小于60%）"},
        {"重点掌握", "试题自动分类：重点掌握（做对率小于50%）"},
        {"从未做过", "试题自动分类：从未做过（做题次数等于0，做对率等于0%）"},
        {"已经做过", "试题自动分类：已经做过（做对率等于100%）"}};
    auto it = kMessages.find(cls);
    // An unknown class gives an empty text, which MasteryButton_Click takes as nothing to show.
    return it == kMessages.end() ? std::string() : it->second;
}

// The hooks of common_ are copied out of services_, so services_ has to be declared before common_
// in the class. An unset notice, candidate, calculator, note or close service makes the
// constructor of common_ throw.
FrmfzA3::FrmfzA3(CoreRoot& core, platform::ui::EventPump& pump,
                 platform::browser::PageBrowser& txttma, std::string versionText,
                 ReviewWindowServices services)
    : core_(core),
      ctx_(core.context()),
      txttma_(txttma),
      versionText_(std::move(versionText)),
      services_(std::move(services)),
      renderer_(core.context(), core.display(), core.script(), core.codec(), txttma, core.options(),
                core.questionCheck(), pump),
      common_(core.context(), pump, kReviewWindowTable,
              {.showQuestion = [this](int n) { cxa(n); },
               .jumpBeyond = [this] { ctx_.prompt.Message(kReviewJumpBeyond); },
               .unloadNoticePopup = services_.unloadNoticePopup,
               .candidateInfo = services_.candidateInfo,
               .calculator = services_.calculator,
               .note = services_.note,
               .close = services_.close}),
      keypad_(
          core.context(), core.options(), [this] { return ctx_.session.keypadOption; },
          KeypadRows()),
      poller_([this](const std::string& text) { return keypad_.DispatchShortcutKey(text); },
              [this] { return loaded_ && !unloaded_; }) {}

FrmfzA3::~FrmfzA3() {
    // Covers a window destroyed without an unload; after an earlier one the call returns at once.
    Form_Unload();
}

pages::KeypadWindow FrmfzA3::KeypadRows() {
    pages::KeypadWindow w;
    w.page = &txttma_;
    // Without an inFront service the window counts as not in front.
    w.inFront = [this] { return services_.inFront && services_.inFront(); };
    // The keypad counts options from 0 and Getabfz is given numbers from 1, so option 0 is passed
    // as 1.
    w.storeOption = [this](int i, int) { core_.capture().Getabfz(i + 1); };
    w.previous = [this] { SmartNetXpButton11_Click(); };
    w.next = [this] { xyt(); };
    w.mark = [this](int n) { KeypadMark(n); };
    w.handIn = [this] { common_.buttjj_Click(); };
    w.note = [this](int n) { services_.note(n); };
    w.showAnswer = [this] { core_.displayCommands().ct2(); };
    w.hideAnswer = [this] { core_.displayCommands().ct(); };
    return w;
}

void FrmfzA3::Form_Load() {
    papers::TestSession& s = ctx_.session;
    // Form_Unload leaves loaded_ set, so an object serves one load only and a later Form_Load does
    // nothing.
    if (loaded_) return;
    loaded_ = true;
    // Has to precede the cxa call below, which returns at once while common_ is not loaded.
    common_.Load();
    txttma_.Navigate("about:blank");
    state_.caption = "Tavlen系统" + versionText_ +
                     "（高级复习）（每次显示一题，可对试题进行星级、精华认定或显示试题自动细分）";
    // A failed attach is only reported; the rest of the load still runs.
    if (!pages::AttachPageCommands(host_, txttma_, ct_, txta_, core_.capture()))
        ctx_.prompt.Message(kReviewHostFailed);
    core_.capture().SetReviewPage(&txttma_);
    core_.capture().SetReviewMarker([this] { stflxs(); });
    core_.displayCommands().SetReviewPage(&renderer_);
    // dqbs disarms the star and essential controls for each question shown; a finished render arms
    // them again, and from then on a click is stored.
    renderer_.SetRendered([this] {
        starArmed_ = true;
        essentialArmed_ = true;
    });
    // The activation shows the question when the paper view is out of date; otherwise it is
    // shown here, so that the window never opens on a blank page.
    if (s.TestRunning() && s.paperViewCurrent) cxa(common_.QuestionOnScreen());
    state_.keypadOption = s.keypadOption;
    state_.keypadTooltip = pages::KeypadTooltip();
}

void FrmfzA3::Form_Activate() {
    if (!loaded_ || unloaded_) return;
    (void)common_.Activate();
    state_.keypadOption = ctx_.session.keypadOption;
}

void FrmfzA3::Form_Unload() {
    if (!loaded_ || unloaded_) return;
    // Set before the clean-up, so that a further call, from the close service or the destructor,
    // returns above.
    unloaded_ = true;
    common_.Unload();
    // With the flag cleared, the next exam window to activate with a running test draws the
    // question instead of taking it as already shown.
    ctx_.session.paperViewCurrent = false;
    // The core holds a pointer to renderer_ and a marker that captures this; both would dangle if
    // they stayed registered after the window is gone.
    core_.displayCommands().SetReviewPage(nullptr);
    core_.capture().SetReviewMarker({});
    core_.capture().SetReviewPage(nullptr);
    host_.Release();
}

// Shows question n in a fixed order: the session's question fields first, then the labels that
// read them, then the render, and last the clock and the stint. With no paper, with n of 0 or
// without a sheet row, the question on screen stays as it is.
void FrmfzA3::cxa(int n) {
    papers::TestSession& s = ctx_.session;
    if (!common_.loaded() || s.paperKey.empty() || n == 0) return;
    auto sheet = papers::ReadPaperSheetRow(ctx_.work(), s.paperKey, n);
    // A number without a row of the answer sheet shows nothing.
    if (!sheet || !*sheet) return;
    const platform::db::Row& row = **sheet;
    const std::string subject = row["题型"].asText();
    s.currentQuestionSubject = subject;
    s.currentQuestionId = row["标识"].asText();
    // The sheet's own id is the fallback; the bank's id replaces it only when the bank row was
    // read and its 标识 is not null.
    std::string bankId = s.currentQuestionId;
    if (auto q = common::ReadBankQuestion(ctx_.bank(), pages::parts::IdValue(s.currentQuestionId));
        q && *q && !(**q)["标识"].isNull())
        bankId = (**q)["标识"].asText();

    // Takes the subject and id from the session, so both have to be stored before this call.
    stflxs();
    s.questionNumberText = row["题号"].asText();
    s.questionSubject = subject;
    common_.SetSubject(subject);
    common_.ShowMarkOf(subject, s.currentQuestionId);
    s.questionKind = row["单多判"].asText();
    s.questionId = bankId;
    // The note below is looked up through QuestionId(n), so the id has to be in the array by then.
    s.SetQuestionId(n, bankId);
    common_.tsa(s.questionKind);
    dqbs(n);
    state_.note =
        papers::GetQuestionStudyField(ctx_, subject, s.QuestionId(n), papers::StudyField::bj);

    renderer_.infoToWeb_zwb5(n, 1);
    // The render waits with events running: the window may have closed meanwhile.
    if (!common_.loaded()) return;
    // The clock counts only with a running test.
    if (!s.examClockOn && s.TestRunning()) {
        papers::StartExamClock(s);
        papers::OpenStudyPeriodIfClosed(ctx_);
    }
    // Taken after the render, so the wait for the page falls before the question's stint.
    s.questionStintStart = ctx_.clock.Now();
    s.questionStintNumber = s.questionNumberText;
}

void FrmfzA3::dqbs(int n) {
    papers::TestSession& s = ctx_.session;
    if (n == 0) return;
    // While disarmed, a click changes the display without writing, so an event raised by filling
    // the controls does not overwrite the stored rating.
    starArmed_ = false;
    essentialArmed_ = false;
    auto rating = papers::ReadRating(ctx_.work(), s.cardNumber, s.currentQuestionId);
    // A question without a readable rating shows one star and not essential.
    if (!rating || !*rating) {
        state_.stars = 1;
        state_.essential = false;
        return;
    }
    const platform::db::Row& r = **rating;
    int stars = common::ClampedNumericValue<int>(r["xj"].asText(), -1, 99);
    // A stored 0 is shown as one star and a stored 3 as three; values outside 1 to 5 are not taken
    // over.
    if (stars == 0) stars = 1;
    if (stars >= 1 && stars <= 5) state_.stars = stars;
    state_.essential = common::NumericValue(r["jh"].asText()) == 1;
    // A resume point that cannot be stored is logged without a message, so that browsing is not
    // interrupted.
    if (Status saved = papers::Zjsjupdate(ctx_, n); !saved)
        ctx_.log.Write("resume point not stored", saved.error());
}

// Shows the mastery class of the session's current question. It takes no arguments because the
// capture component also calls it, as the review marker set in Form_Load.
void FrmfzA3::stflxs() {
    papers::TestSession& s = ctx_.session;
    const std::string f = papers::GetQuestionStudyField(
        ctx_, s.currentQuestionSubject, s.currentQuestionId, papers::StudyField::fl);
    if (f == papers::kClassMastered || f == papers::kClassNotMastered || f == papers::kClassFocus ||
        f == papers::kClassDone) {
        // These four stored classes are shown as they are. An empty or never-done class is checked
        // against the answer records instead: with 0 records it shows kClassNeverDone, with 2 it
        // shows kClassDone. Any other text leaves the display alone.
        state_.masteryClass = f;
    } else if (f.empty() || f == papers::kClassNeverDone) {
        const bool none =
            papers::CountAnswerRecords(ctx_, s.currentQuestionSubject, s.currentQuestionId) <= 0;
        state_.masteryClass = std::string(none ? papers::kClassNeverDone : papers::kClassDone);
    }
}

void FrmfzA3::xj_Click(int k) {
    papers::TestSession& s = ctx_.session;
    if (!common_.loaded() || k < 1 || k > 5) return;
    state_.stars = k;
    // An unarmed click only moves the stars and arms the control, so the click after it is the
    // first to be stored. Without a question id there is nothing to store under.
    if (s.currentQuestionId.empty() || !starArmed_) {
        starArmed_ = true;
        return;
    }
    (void)platform::ui::ReportFailure(
        ctx_.prompt, ctx_.log,
        papers::SetQuestionStudyField(ctx_, s.currentQuestionSubject, s.currentQuestionId,
                                      papers::StudyField::xj, std::to_string(k)),
        kRatingFailed);
}

void FrmfzA3::XPRadioButton1_Click() {
    EssentialClick(true);
}

void FrmfzA3::XPRadioButton2_Click() {
    EssentialClick(false);
}

// Follows the arming rule of xj_Click with its own flag, so the first click on one control does
// not arm the other. The "1" written for essential is the value that dqbs reads back as true.
void FrmfzA3::EssentialClick(bool essential) {
    papers::TestSession& s = ctx_.session;
    if (!common_.loaded()) return;
    state_.essential = essential;
    if (!essentialArmed_) {
        essentialArmed_ = true;
        return;
    }
    (void)platform::ui::ReportFailure(
        ctx_.prompt, ctx_.log,
        papers::SetQuestionStudyField(ctx_, s.currentQuestionSubject, s.currentQuestionId,
                                      papers::StudyField::jh, essential ? "1" : "0"),
        kRatingFailed);
}

void FrmfzA3::xyt() {
    const papers::TestSession& s = ctx_.session;
    if (!common_.loaded() || s.paperKey.empty() || s.paperKey == "0") return;
    // In a paper of 50 rows, question 49 leads to 50; from 50 the next number is 51, which brings
    // the last-question message and leaves the page as it is.
    const int m = common_.QuestionOnScreen() + 1;
    if (m > common_.TestRows()) {
        ctx_.prompt.Message(kReviewLastQuestion);
        return;
    }
    if (m > 0) cxa(m);
}

void FrmfzA3::SmartNetXpButton11_Click() {
    if (!common_.loaded()) return;
    // On question 1 this gives 0 and nothing happens. A missing paper is caught in cxa.
    const int m = common_.QuestionOnScreen() - 1;
    if (m > 0) cxa(m);
}

void FrmfzA3::SmartNetXpButton3_Click() {
    if (common_.loaded() && !ctx_.session.paperKey.empty()) services_.questionChooser();
}

void FrmfzA3::cmdxsda_Click() {
    if (common_.loaded() && !ctx_.session.paperKey.empty()) core_.displayCommands().ct2();
}

void FrmfzA3::cmdycda_Click() {
    if (common_.loaded() && !ctx_.session.paperKey.empty()) core_.displayCommands().ct();
}

void FrmfzA3::cmdmrjm_Click() {
    if (common_.loaded() && !ctx_.session.paperKey.empty()) core_.displayCommands().jmfafz();
}

void FrmfzA3::cmdczsj_Click() {
    papers::TestSession& s = ctx_.session;
    if (!common_.loaded() || s.paperKey.empty()) return;
    if (!ctx_.prompt.YesNo(kReviewRedoQuestion)) return;
    if (!common_.loaded()) return;
    // The answers are cleared before the new test starts; if that fails, the handler ends here and
    // no test is started.
    if (!platform::ui::ReportFailure(ctx_.prompt, ctx_.log, papers::ClearPaperAnswers(ctx_),
                                     papers::kClearFailedMessage))
        return;
    // The view counts as out of date during the restart and as current again at the end, once the
    // question has been drawn here, so the next activation need not draw it a second time.
    s.paperViewCurrent = false;
    if (!platform::ui::ReportFailure(ctx_.prompt, ctx_.log, papers::Ksksaa(ctx_),
                                     papers::kTestStartFailedMessage))
        return;
    if (!common_.loaded()) return;
    // Moves the start time to now, so the remaining time counts from the restarted test.
    common_.TestStarted();
    if (s.TestRunning()) {
        cxa(common_.QuestionOnScreen());
        common_.tsa(s.questionKind);
    }
    s.paperViewCurrent = true;
}

void FrmfzA3::cmdgnmb_Click() {
    state_.panelsVisible = !state_.panelsVisible;
    // After a toggle the top hand-in button is visible exactly when the panels are hidden.
    state_.topHandInVisible = !state_.panelsVisible;
}

void FrmfzA3::LeftEdge() {
    state_.panelsVisible = true;
}

void FrmfzA3::Command1_Click(int index) {
    papers::TestSession& s = ctx_.session;
    if (!common_.loaded()) return;
    if (index == 0) {
        services_.paperChooser();
        // A view that is still current after the chooser means there is no other paper to start,
        // so the running test and its start time are kept.
        if (!common_.loaded() || s.paperKey.empty() || s.paperViewCurrent) return;
        if (!platform::ui::ReportFailure(ctx_.prompt, ctx_.log, papers::Ksksaa(ctx_),
                                         papers::kTestStartFailedMessage))
            return;
        common_.TestStarted();
    } else if (index == 3) {
        services_.displayDialog();
    } else if (index == 4) {
        ReturnToMain();
    }
}

void FrmfzA3::ReturnToMain() {
    // The subject and number are read first, and the window is unloaded before the main page
    // draws, so the review page is already out of the display commands and the capture by then.
    // The close service comes last; the Form_Unload it leads to finds unloaded_ set. Without a
    // subject the main page is not asked to draw.
    const std::string subject = common_.state().subject;
    const int n = common_.QuestionOnScreen();
    Form_Unload();
    if (!subject.empty()) core_.mainPage().ShowQuestion(n);
    services_.close();
}

void FrmfzA3::MasteryButton_Click(const std::string& cls) {
    const std::string text = MasteryClassMessage(cls);
    if (!text.empty()) ctx_.prompt.Message(text);
}

void FrmfzA3::chkjp_Click(bool ticked) {
    // keypad_ reads this session field through a callback, so the change takes effect without
    // rebuilding the keypad.
    ctx_.session.keypadOption = ticked;
    state_.keypadOption = ticked;
    state_.keypadTooltip = pages::KeypadTooltip();
}

void FrmfzA3::KeypadMark(int n) {
    papers::TestSession& s = ctx_.session;
    if (n < 1 || n > s.QuestionArraySize()) return;
    auto mark = papers::ZjsjUpdateBj(ctx_, n);
    if (!platform::ui::ReportFailure(ctx_.prompt, ctx_.log, mark, papers::kMarkFailedMessage))
        return;
    // n comes from the keypad and may differ from the question on screen, so the renderer is given
    // the screen's number before it draws n.
    renderer_.SetOwnNumber(common_.QuestionOnScreen());
    renderer_.infoToWeb_zwb5(n, 1);
    if (!common_.loaded()) return;
    // The buttons show the mark as stored.
    common_.state().marked = *mark == "1";
}

}  // namespace tavlen::shell
