/*
 * Turns what the exam pages report (option clicks, drop-down choices, typed text) into stored
 * answers. Commands reach it through the names bound at the end, each with one int. Some come in
 * pairs: the first parks a number in a Pending field of the command object and the second uses it,
 * so their order matters. Option clicks meet in CaptureOption, drop-downs in CaptureDropDown and
 * most typed answers in CaptureTyped, and all of them end in Store. The session's currentAnswer
 * carries the answer from one click to the next.
 */
#include "pages/capture/answer_capture.h"

#include "pages/answer_list.h"
#include "pages/host/classhtml.h"
#include "pages/host/ha_form_handler.h"
#include "pages/page_element_contract.h"
#include "pages/page_text.h"
#include "pages/question_kinds.h"
#include "papers/answer_store.h"
#include "papers/question_id.h"
#include "papers/study_records.h"
#include "papers/study_time.h"
#include "platform/ui/failure_report.h"

namespace tavlen::pages {

namespace k = kinds;

namespace {

// "1".."5" stand for A..E; 0 for any other option.
char OptionLetter(int option) {
    return option >= 1 && option <= 5 ? static_cast<char>('A' + option - 1) : 0;
}

// The descriptor a main-test or review click names: the question's own for a simple kind,
// the sub-question's otherwise.
std::string DescriptorId(const std::string& kind, std::string_view number) {
    return k::IsSimple(kind) ? contract::SimpleDescriptorId(number)
                             : contract::SubDescriptorId(number);
}

// An empty result covers both a page that is not open and an element that is not on it, so callers
// handle the two alike.
std::optional<ItemDescriptor> ReadDescriptor(platform::browser::PageBrowser* page,
                                             const std::string& id) {
    if (!page) return std::nullopt;
    auto text = page->ElementText(id);
    if (!text) return std::nullopt;
    return ItemDescriptor::Parse(*text);
}

}  // namespace

// Both references are kept, so the context and the display settings must outlive this object.
AnswerCapture::AnswerCapture(papers::PapersContext& ctx, DisplaySettings& display)
    : ctx_(ctx), display_(display) {}

int AnswerCapture::QuestionNumberOnScreen() const {
    return papers::QuestionNumberValue(ctx_.session.questionNumberText);
}

std::string AnswerCapture::Get_yda(int n) {
    // The subject is that of the current question while the id is looked up from n, so n has to be
    // a question of that subject.
    return papers::GetQuestionStudyField(ctx_, ctx_.session.currentQuestionSubject,
                                         ctx_.session.QuestionId(n), papers::StudyField::ksda);
}

void AnswerCapture::GetTx(int i, const std::string& kind) {
    ctx_.session.SetQuestionKind(i, kind);
}

bool AnswerCapture::Store(int n, const std::string& answer, const std::string& questionId,
                          bool practice, bool track) {
    const Status stored =
        papers::StoreAnswer(ctx_, n, answer, questionId, {.practice = practice, .track = track});
    return platform::ui::ReportFailure(ctx_.prompt, ctx_.log, stored,
                                       papers::kAnswerStoreFailedMessage);
}

// ---- option clicks ----

void AnswerCapture::MainOption(char letter, int argument) {
    const std::string& kind = ctx_.session.questionKind;
    if (k::IsSimple(kind) && argument == QuestionNumberOnScreen()) {
        // The question on screen named itself: its descriptor, read or missing, names the same
        // question, so the page is not asked.
        OptionRequest r{Source::MainTest, letter, kind, std::nullopt, pages_.main};
        // Without a descriptorId, CaptureOption builds its descriptor from r.n, so this must be
        // set before the call.
        r.n = argument;
        CaptureOption(r);
        return;
    }
    // The descriptor on the page translates the argument. For a compound kind the argument is a
    // sub-question number, and the descriptor supplies the question it belongs to.
    CaptureOption(
        {Source::MainTest, letter, kind, DescriptorId(kind, contract::Num(argument)), pages_.main});
}

void AnswerCapture::Getabfz(int option) {
    char letter = OptionLetter(option);
    if (!letter) return;
    const std::string& kind = ctx_.session.questionKind;
    // The click carries only the option, so the descriptor is found through the question number on
    // screen.
    CaptureOption({Source::Review, letter, kind,
                   DescriptorId(kind, ctx_.session.questionNumberText), pages_.review});
}

void AnswerCapture::Getziti(const Classhtml& ct, int option) {
    char letter = OptionLetter(option);
    // getziti_xh must have named the sub-question first. The number is not cleared here, so
    // further option clicks go to the same sub-question until another one is named.
    if (!letter || !ct.PendingSubQuestion) return;
    const std::string& kind = ctx_.session.questionKind;
    CaptureOption({Source::ReviewSub, letter, kind,
                   DescriptorId(kind, contract::Num(*ct.PendingSubQuestion)), pages_.review});
}

bool AnswerCapture::OnPracticePaper(int n) const {
    // Question numbers start at 1: on a paper of 50 questions 1 and 50 pass, while 0 and 51 fail.
    // The 0 that callers use for "no pending number" is therefore refused here too.
    return n >= 1 && n <= ctx_.session.QuestionArraySize();
}

void AnswerCapture::PracticeOption(Classhtml& ct, char letter, int argument) {
    const int th = ct.PendingQuestionNumber.value_or(0);
    const std::string kind = ctx_.session.QuestionKind(th);
    // Each getth serves one option click. A second click without a new getth finds 0 and stops at
    // the range check below.
    ct.PendingQuestionNumber.reset();
    // Numbers sent by the page: a question of the paper, and a simple question names itself.
    if (!OnPracticePaper(th) || argument < 1) return;
    if (k::IsSimple(kind) && argument != th) return;
    OptionRequest r{Source::Practice, letter, kind, std::nullopt, pages_.practice};
    r.practiceN = th;
    // A simple question needs nothing from the page. For a compound one, such as question 12 with
    // argument 3, the descriptor of sub-question 3 within question 12 is read.
    if (k::IsSimple(kind))
        r.n = argument;
    else
        r.descriptorId = contract::PracticeSubDescriptorId(th, argument);
    CaptureOption(r);
}

void AnswerCapture::Getabfz_fz(int option) {
    char letter = OptionLetter(option);
    if (!letter) return;
    // No page is needed: the request has no descriptorId, and CaptureOption reads page elements
    // for the answer only on practice clicks.
    OptionRequest r{Source::SimulatedExam, letter, ctx_.session.questionKind, std::nullopt,
                    nullptr};
    r.n = QuestionNumberOnScreen();
    CaptureOption(r);
}

// Works in three steps: find the question and sub-question (d), work the letter into the answer,
// then store it. K is the kind of the whole question and d.kind that of the item clicked, so a
// compound question picks its branch by d.kind. Every early return before currentAnswer is
// assigned leaves the session and the stored answer as they were.
void AnswerCapture::CaptureOption(const OptionRequest& r) {
    papers::TestSession& s = ctx_.session;
    // The members the keypad also calls skip a failing step; the others stop at it.
    const bool skip = r.source == Source::MainTest || r.source == Source::Review;
    const bool practice = r.source == Source::Practice;
    const std::string& K = r.kind;

    ItemDescriptor d = ItemDescriptor::Simple(r.n);
    if (r.descriptorId) {
        auto read = ReadDescriptor(r.page, *r.descriptorId);
        if (!read && !skip) return;
        // Going on without a descriptor (the keypad on a kind whose page has none), the member
        // answers the question on screen, so that no other question's answer is stored for it.
        d = read.value_or(ItemDescriptor::Simple(QuestionNumberOnScreen()));
    }
    const std::string stored = Get_yda(d.n);
    // Only the element merge uses the padded list. The unpadded text stays in `stored` for the
    // case where nothing is merged.
    const std::string base = PadAnswerList(stored, 14);

    std::string current = s.currentAnswer;
    bool merged = false;
    // Merges `value` into element d.sub of the base; a failure keeps the padded base for the
    // members that skip failures and stores nothing for the others.
    auto mergeElement = [&](const std::string& value) {
        // Splitting the base afresh keeps the other sub-questions' stored answers; only the
        // element at d.sub is replaced.
        std::vector<std::string> elements = SplitAnswerList(base);
        if (!SetAnswerElement(elements, d.sub, d.count, value) && !skip) return false;
        current = JoinAnswerList(elements);
        merged = true;
        return true;
    };

    // A single choice replaces the whole answer: clicking C after A leaves "C".
    if (k::IsSingle(K)) {
        current = std::string(1, r.letter);
        merged = true;
    }
    // A letter for sub-question 3 becomes element 3 of the list, and the other elements keep their
    // stored values.
    if (d.kind == k::kSingle && k::IsCompound(K) && !mergeElement(std::string(1, r.letter))) return;
    if (K == k::kMultiple) {
        // On the practice page the given-answer element is taken as the complete set of letters,
        // and the clicked letter itself is not used. Elsewhere the letter is toggled in the
        // session's current answer.
        if (practice) {
            auto span = r.page ? r.page->ElementText(contract::PracticeGivenAnswerId(d.n, d.n))
                               : std::nullopt;
            if (!span) return;
            current = *span;
        } else {
            current = ToggleLetter(current, r.letter);
        }
        merged = true;
    }
    if (d.kind == k::kMultiple && k::IsCompound(K)) {
        std::string element;
        if (practice) {
            auto span = r.page ? r.page->ElementText(contract::PracticeGivenAnswerId(d.n, d.sub))
                               : std::nullopt;
            if (!span) return;
            element = *span;
        } else {
            // The letters chosen so far for this sub-question come from the session's list, while
            // the other elements come from the stored base. With no current answer, a string of
            // commas stands in as a list of blanks, so the first click toggles from nothing. A
            // sub-question number outside the list also leaves the element blank.
            std::vector<std::string> given =
                SplitAnswerList(current.empty() ? std::string(15, ',') : current);
            if (d.sub >= 1 && static_cast<size_t>(d.sub) <= given.size())
                element = given[d.sub - 1];
            element = ToggleLetter(element, r.letter);
        }
        // zmpl is applied to this element alone, before joining, because the call further down
        // passes over compound lists.
        if (!mergeElement(zmpl(element))) return;
    }
    if (!merged) current = stored;  // no letter is merged: the stored answer stays
    if (!k::IsCompound(K)) current = zmpl(current);
    // Set before storing, so that the next multiple-choice click toggles from this answer.
    s.currentAnswer = current;

    // A practice click may concern a question other than the current one, so its id is looked up
    // from the question number.
    const std::string questionId = practice ? s.QuestionId(d.n) : s.currentQuestionId;
    if (!Store(d.n, current, questionId, practice, r.source != Source::ReviewSub)) return;
    // Reached only after a successful store. Sub-question clicks on the review page have their own
    // source and do not move the marker.
    if (r.source == Source::Review && reviewMarker_) reviewMarker_();
}

// The letters are the complete new answer, so nothing is merged with the stored one and the
// session's currentAnswer is left alone. They are stored under the current question's id, so n
// must be that question's number.
void AnswerCapture::fzGetA(int n, const std::string& letters) {
    (void)Store(n, zmpl(letters), ctx_.session.currentQuestionId, false, true);
}

// ---- B1 drop-downs ----

void AnswerCapture::CaptureDropDown(platform::browser::PageBrowser* page,
                                    const std::string& descriptorId, std::optional<int> practiceN) {
    auto d = ReadDescriptor(page, descriptorId);
    // Past this point page is not null, since ReadDescriptor gives nothing without one.
    if (!d) return;
    const std::string base = PadAnswerList(Get_yda(d->n), 12);
    // Practice element ids carry the question number as well as the sub-question; the ids on the
    // main and review pages carry the sub-question only.
    const std::string selectId =
        practiceN ? contract::PracticeDropDownId(*practiceN, d->sub) : contract::DropDownId(d->sub);
    const std::string spanId = practiceN ? contract::PracticeGivenAnswerId(*practiceN, d->sub)
                                         : contract::SubGivenAnswerId(d->sub);
    auto value = page->ElementValue(selectId);
    if (!value) return;
    page->SetElementText(spanId, *value);
    std::vector<std::string> elements = SplitAnswerList(base);
    // A refused element stops here, before the session's answer changes or anything is stored.
    if (!SetAnswerElement(elements, d->sub, d->count, *value)) return;
    papers::TestSession& s = ctx_.session;
    s.currentAnswer = JoinAnswerList(elements);
    (void)Store(d->n, s.currentAnswer, s.QuestionId(d->n), false, false);
}

void AnswerCapture::getcombo(int sub) {
    CaptureDropDown(pages_.main, contract::SubDescriptorId(sub), std::nullopt);
}

void AnswerCapture::getcombo_fz(int sub) {
    CaptureDropDown(pages_.review, contract::SubDescriptorId(sub), std::nullopt);
}

void AnswerCapture::getcombo2(const Classhtml& ct, int sub) {
    const int th = ct.PendingQuestionNumber.value_or(0);
    // Unlike PracticeOption, this leaves the pending number in place: after getth with 8, choices
    // for sub-questions 2 and 3 both go to question 8.
    if (!OnPracticePaper(th) || sub < 1) return;
    CaptureDropDown(pages_.practice, contract::PracticeSubDescriptorId(th, sub), th);
}

// ---- typed answers ----

void AnswerCapture::CaptureTyped(platform::browser::PageBrowser* page, const std::string& boxName,
                                 int n, const std::string& markId, const std::string& givenId,
                                 const std::string& questionId) {
    if (!page) return;
    auto text = page->ElementValue(boxName);
    // A missing box stops here, but an empty one goes on and is stored as an empty answer.
    if (!text) return;
    papers::TestSession& s = ctx_.session;
    // An empty markId means the page has no mark to update, as for group answers; the session's
    // currentAnswer is then left alone too.
    if (!markId.empty()) {
        s.currentAnswer = *text;
        // Clearing the box leaves the mark and the shown answer on the page as they are, though
        // the empty text is still stored.
        if (!text->empty()) {
            page->SetElementText(markId, "主观题");
            page->SetElementText(givenId, *text);
        }
    }
    (void)Store(n, *text, questionId, false, true);
}

void AnswerCapture::Getjd(int n) {
    CaptureTyped(pages_.main, contract::AnswerBoxName(n), n, std::string(contract::kMark),
                 std::string(contract::kGivenAnswer), ctx_.session.currentQuestionId);
}

void AnswerCapture::Getjd_fz(int n) {
    CaptureTyped(pages_.review, contract::AnswerBoxName(n), n, std::string(contract::kMark),
                 std::string(contract::kGivenAnswer), ctx_.session.currentQuestionId);
}

void AnswerCapture::Getjd_tklx(int n) {
    // n comes from the page and is used to look up the question id, so it is checked against the
    // paper first.
    if (!OnPracticePaper(n)) return;
    CaptureTyped(pages_.practice, contract::PracticeAnswerBoxName(n), n,
                 contract::PracticeMarkId(n), contract::PracticeGivenAnswerId(n, n),
                 ctx_.session.QuestionId(n));
}

void AnswerCapture::Getjd_zt(const HAFormHandler& txta, int n) {
    // The typed group answer is also kept as the question's study field and track, like the
    // review and practice pages do, so that it survives the next start of the paper.
    if (!txta.PendingGroupItem) return;
    // The box name combines the question with the item that ztxh parked earlier. The item stays
    // set, so it applies until another ztxh arrives.
    CaptureTyped(pages_.main, contract::GroupAnswerBoxName(n, *txta.PendingGroupItem), n, "", "",
                 ctx_.session.currentQuestionId);
}

void AnswerCapture::Getjd_zt_A3(const HAFormHandler& txta, int n) {
    // The text comes through the form handler rather than the review page in pages_, so this works
    // without SetReviewPage having been called.
    std::string text = txta.GetTextValue(0, std::string(contract::kReviewGroupAnswerBox));
    (void)Store(n, text, ctx_.session.currentQuestionId, false, true);
}

void AnswerCapture::Getjd_zt_tklx(const Classhtml& ct, int n) {
    // The item comes from ztxhlx on this same command object, not from the form handler's ztxh.
    if (!OnPracticePaper(n) || !ct.PendingGroupItem) return;
    CaptureTyped(pages_.practice, contract::GroupAnswerBoxName(n, *ct.PendingGroupItem), n, "", "",
                 ctx_.session.QuestionId(n));
}

// ---- the answer track ----

Status AnswerCapture::ShowQuestionTrack(const std::string& km, const std::string& bs) {
    auto built = papers::BuildAnswerHistoryHtml(ctx_, km, bs, 1);
    // A failure to build the history is returned here, before any page is touched.
    TRY(built);
    const std::string& history = *built;
    // Without a window source the result is Other, which matches no branch: nothing is drawn and
    // the call still succeeds.
    const ActiveWindow active = activeWindow_ ? activeWindow_() : ActiveWindow::Other;
    const std::string track(contract::kTrack);
    // The answer click does not wait for the page to draw the track; a page without the track
    // element is noted in the log.
    auto show = [this](platform::browser::PageBrowser& page, const std::string& id,
                       const std::string& html) {
        // The callback may run after this method has returned, so it holds its own copy of id. The
        // log is held by reference and must still exist then.
        page.SendElementHtml(id, html, [&log = ctx_.log, id](bool applied) {
            if (!applied) log.Write("answer track", "the page has no element " + id);
        });
    };
    // The main page is refreshed only while a test is running; the other two windows need only be
    // active with their page set.
    if (active == ActiveWindow::Main && ctx_.session.TestRunning() && pages_.main) {
        show(*pages_.main, track, pages::WrapInFont(display_.Look(), history));
    } else if (active == ActiveWindow::Review && pages_.review) {
        show(*pages_.review, track, pages::WrapInFont(display_.Look(), history));
    } else if (active == ActiveWindow::Practice && pages_.practice) {
        // The practice page has a track element for each bs, and the history goes in without the
        // font wrapping used on the other two pages.
        show(*pages_.practice, contract::PracticeTrackId(bs), history);
    }
    return Ok();
}

std::string AnswerCapture::BuildSegmentsFont(const std::string& text) {
    return pages::BuildSegmentsFont(display_.Look(), text);
}

// ---- binding ----

void BindAnswerCapture(Classhtml& ct, AnswerCapture& c) {
    // The handlers keep references to c and ct, so both must live as long as commands can arrive.
    pages::BindCommand(ct, "geta", [&c](int a) { c.Geta(a); });
    pages::BindCommand(ct, "getb", [&c](int a) { c.Getb(a); });
    pages::BindCommand(ct, "getc", [&c](int a) { c.Getc(a); });
    pages::BindCommand(ct, "getd", [&c](int a) { c.Getd(a); });
    pages::BindCommand(ct, "gete", [&c](int a) { c.Gete(a); });
    pages::BindCommand(ct, "getcombo", [&c](int a) { c.getcombo(a); });
    pages::BindCommand(ct, "getabfz", [&c](int a) { c.Getabfz(a); });
    // Only parks the sub-question number; the getziti that follows stores the answer.
    pages::BindCommand(ct, "getziti_xh", [&ct](int a) { ct.PendingSubQuestion = a; });
    pages::BindCommand(ct, "getziti", [&c, &ct](int a) { c.Getziti(ct, a); });
    pages::BindCommand(ct, "getcombo_fz", [&c](int a) { c.getcombo_fz(a); });
    pages::BindCommand(ct, "getth", [&ct](int a) { ct.PendingQuestionNumber = a; });
    // Binds geta2 to gete2: 'b' gives the name "getb2" and the letter 'B'. The letter is captured
    // by value because the loop variable is gone when the command runs.
    for (char letter : {'a', 'b', 'c', 'd', 'e'}) {
        std::string name = std::string("get") + letter + "2";
        char upper = static_cast<char>(letter - 'a' + 'A');
        pages::BindCommand(ct, name, [&c, &ct, upper](int a) { c.PracticeOption(ct, upper, a); });
    }
    pages::BindCommand(ct, "getcombo2", [&c, &ct](int a) { c.getcombo2(ct, a); });
    pages::BindCommand(ct, "Getjd_tklx", [&c](int a) { c.Getjd_tklx(a); });
    pages::BindCommand(ct, "ztxhlx", [&ct](int a) { ct.PendingGroupItem = a; });
    pages::BindCommand(ct, "Getjd_zt_tklx", [&c, &ct](int a) { c.Getjd_zt_tklx(ct, a); });
}

void BindAnswerCapture(HAFormHandler& txta, AnswerCapture& c) {
    pages::BindCommand(txta, "Getjd", [&c](int a) { c.Getjd(a); });
    pages::BindCommand(txta, "Getjd_fz", [&c](int a) { c.Getjd_fz(a); });
    // Parks the item on txta itself, where Getjd_zt looks for it, so both commands must reach the
    // same form handler.
    pages::BindCommand(txta, "ztxh", [&txta](int a) { txta.PendingGroupItem = a; });
    pages::BindCommand(txta, "Getjd_zt", [&c, &txta](int a) { c.Getjd_zt(txta, a); });
    pages::BindCommand(txta, "Getjd_zt_A3", [&c, &txta](int a) { c.Getjd_zt_A3(txta, a); });
}

}  // namespace tavlen::pages
