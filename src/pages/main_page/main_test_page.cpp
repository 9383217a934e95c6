/*
 * Renders one question of the running paper as HTML and writes it to the page browser.
 * ShowQuestion and the previous button set the question number in the shared test session and call
 * infoToWeb_zwb5, which gets its page from BuildPage. BuildQuestionPage fills a Question from the
 * answer sheet, the question bank and the study records. QuestionBlock turns it into markup and
 * must run before AnswerBlock, which wraps that markup with key, given answer and mark. The
 * session is input and output: the render stores the current question there, and Toolbar and
 * AnswerBlock read it back.
 */
#include "pages/main_page/main_test_page.h"

#include <algorithm>
#include <array>

#include "common/database/bank_store.h"
#include "common/database/databases.h"
#include "common/util/text_search.h"
#include "common/util/wait_seconds.h"
#include "pages/bank_text_html.h"
#include "pages/html_text.h"
#include "pages/option_input_type.h"
#include "pages/page_element_contract.h"
#include "pages/page_parts.h"
#include "pages/page_text.h"
#include "pages/question_kinds.h"
#include "pages/question_page_frame.h"
#include "papers/judge_answer.h"
#include "papers/study_records.h"
#include "papers/test_run.h"
#include "platform/ui/failure_report.h"
#include "platform/whole_number.h"

namespace tavlen::pages {

namespace k = kinds;
using namespace parts;
using pages::BuildSegmentsFont;
using pages::WrapInFont;

// Working state of one render. BuildQuestionPage fills it, QuestionBlock adds block and
// inputTypeE, and AnswerBlock only reads it.
struct MainTestPage::Question {
    // Starts as the row position plus one and is replaced by the sheet's own 题号 when that is not
    // null.
    int n = 0;
    std::string id;  // 标识 (bank id as text)
    std::int64_t bankId = 0;
    std::string kind;         // 单多判
    std::string kindClass;    // 客观题 / 主观题
    std::string key;          // K: the key (the reference answer of a subjective kind)
    std::string keyHtml;      // K as page markup: the plain key escaped, a reference answer as is
    std::string explanation;  // X
    // For a subjective kind this is the text saved in the answer sheet, otherwise the ksda study
    // field. For compound kinds ZiTi may append commas to it.
    std::string given;        // G
    std::string stem;         // S
    // Ready markup, not plain text. An empty last entry means that the question has no option E.
    std::array<std::string, 5> options;
    std::string inputTypeE;  // the input type of option E, also the page's LX
    std::string block;       // B
};

// Everything except the variant is kept by reference, so all of these objects must outlive the
// page. A changed setting in options or display therefore takes effect at the next render.
MainTestPage::MainTestPage(papers::PapersContext& ctx, DisplaySettings& display, PageScript& script,
                           const common::BankTextCodec& codec,
                           platform::browser::PageBrowser& browser,
                           const AnswerShowOptions& options, QuestionCheck& check,
                           platform::ui::EventPump& pump, PageVariant variant)
    : ctx_(ctx),
      display_(display),
      script_(script),
      codec_(codec),
      browser_(browser),
      options_(options),
      check_(check),
      pump_(pump),
      variant_(variant) {}

// Looks the answer up by paper and question number. A missing row and a failed read both give an
// empty string, the failure with a log entry, so the render can go on with an empty box.
std::string MainTestPage::SheetAnswer(int n) {
    auto v = ctx_.work().QueryValue("select 正确项 from 输入表 where 卷号 = ? and 题号 = ?",
                                    {ctx_.session.paperKey, n});
    // Clearing the answers leaves "未做" behind: the box shows it as empty, so that saving the
    // box does not store the word as an answer.
    if (!v) ctx_.log.Write("answer sheet unreadable", v.error());
    return v && *v ? std::string(papers::EffectiveAnswer((*v)->asText())) : std::string();
}

// Bundles what ZiTi needs. look_ must already hold the current display values, which
// BuildQuestionPage sees to, and the callback captures this, so the source must not be used after
// the page object is gone.
SubQuestionSource MainTestPage::SubQuestions() {
    return {ctx_.bank(),
            codec_,
            look_,
            options_,
            [this](int n) { return SheetAnswer(n); },
            variant_ == PageVariant::Review};
}

void MainTestPage::SmartNetXpButton11_Click() {
    papers::TestSession& s = ctx_.session;
    if (!s.TestRunning() || s.paperKey.empty()) return;
    s.strip.nextEnabled = true;
    // questionNumberText still names the question on screen, because the render that replaces it
    // comes later. Leaving question 2 leads to question 1, which has no predecessor, so the button
    // is switched off exactly then.
    s.strip.previousEnabled = s.questionNumberText != "2";
    s.strip.status.clear();
    // The lower bound keeps the number 1-based: from 1 it stays 1 and the same question is
    // rendered again.
    s.mainQuestionNumber = std::max(1, s.mainQuestionNumber - 1);
    infoToWeb_zwb5();
}

// Unlike the previous button, this does no check and no render of its own; the whole step is left
// to xytcs.
void MainTestPage::SmartNetXpButton12_Click() {
    papers::xytcs(ctx_);
}

// n is stored unchecked. A value such as 0 becomes row -1 in BuildPage and is turned away by the
// range check of BuildQuestionPage, so nothing is written but the session keeps the number.
void MainTestPage::ShowQuestion(int n) {
    ctx_.session.mainQuestionNumber = n;
    infoToWeb_zwb5();
}

// The order matters: the bookkeeping of QuestionShown starts only once the page has been written.
// Without a page the browser keeps its content, and neither the bookkeeping nor the wait takes
// place.
void MainTestPage::infoToWeb_zwb5() {
    auto page = BuildPage();
    if (!page) return;
    browser_.WritePage(*page);
    papers::QuestionShown(ctx_, ctx_.session.mainQuestionNumber);
    common::WaitSeconds(1, ctx_.clock, pump_);
}

// Reads the mark and the note through the session's current subject and id, so BuildQuestionPage
// must have set both for this question before the call.
std::string MainTestPage::Toolbar(int n) {
    papers::TestSession& s = ctx_.session;
    std::string marked = papers::GetQuestionStudyField(
        ctx_, s.currentQuestionSubject, s.currentQuestionId, papers::StudyField::biaoji);
    std::string note = papers::GetQuestionStudyField(ctx_, s.currentQuestionSubject,
                                                     s.currentQuestionId, papers::StudyField::bj);
    std::string num = std::to_string(n);
    std::string bar = "<tr><td>";
    bar += "<a href='happ://ct.ct2'><img src=" + Picture(look_, "help/tkcsimg/显示答案.gif") +
           " border=0 alt='显示答案  '></a>";
    bar += "<a href='happ://ct.ct'><img src=" + Picture(look_, "help/tkcsimg/隐藏答案.gif") +
           " border=0 alt='隐藏答案  '></a>";
    bar += "<a href='happ://ct.jmfa1'><img src=" + Picture(look_, "help/tkcsimg/默认界面.gif") +
           " border=0 alt='默认界面  '></a>";
    bar += "<a href='happ://ct.czsj'><img src=" + Picture(look_, "help/tkcsimg/重做试卷.gif") +
           " border=0 alt='清除答案，重做试卷  '></a>";
    // Only the stored value "1" counts as marked. The icon carries an id made from n and calls
    // doselect(n) on a click, besides the command in its link.
    bar += "<a href='happ://ct.getbj(" + num + ")'><img src=" +
           (marked != "1"
                ? Picture(look_, "help/tkcsimg/标记试题.gif") + " border=0 alt='标记试题  '"
                : Picture(look_, "help/tkcsimg/已经标记.gif") + " border=0 alt='试题已经标记  '") +
           " id=" + contract::MarkIconId(n) + " onclick='doselect(" + num + ");'></a>";
    // Any non-empty note selects the picture for an annotated question; the note's text itself is
    // not put on the page.
    bar += "<a href='happ://ct.getpz(" + num + ")'><img src=" +
           (note.empty()
                ? Picture(look_, "help/tkcsimg/批注试题.gif") + " border=0 alt='批注试题  '"
                : Picture(look_, "help/tkcsimg/已经批注.gif") + " border=0 alt='试题已经批注  '") +
           "></a>";
    bar += "</td></tr><tr><td height=4% align=center><img src=" +
           Picture(look_, "skin/public/line.jpg") + " width=100% height=2></td></tr>";
    return bar;
}

std::optional<std::string> MainTestPage::BuildPage() {
    papers::TestSession& s = ctx_.session;
    if (s.paperKey.empty()) return std::nullopt;
    auto count = ctx_.work().QueryValue("select count(*) as tsa from 输入表");
    if (!count) {
        ctx_.log.Write("answer sheet unreadable", count.error());
        return std::nullopt;
    }
    // Clamped because the database integer is wider than int. The count is kept in the session,
    // not just used here.
    s.mainRowCount = *count ? ClampInteger<int>((*count)->asInt()) : 0;
    if (s.mainQuestionNumber > s.mainRowCount + 1) {
        s.mainQuestionNumber -= 1;
        return std::nullopt;
    }
    // The session number is 1-based and the row position 0-based: with 50 rows, number 50 asks for
    // row 49, the last one.
    return BuildQuestionPage(s.mainQuestionNumber - 1);
}

std::optional<std::string> MainTestPage::BuildQuestionPage(int s0) {
    papers::TestSession& s = ctx_.session;
    const bool review = variant_ == PageVariant::Review;
    // Taken once per page, so the helpers below draw with the same display values throughout.
    look_ = display_.Look();
    platform::db::Database& work = ctx_.work();
    platform::db::Database& bank = ctx_.bank();
    // Counted again although BuildPage has just done so, because this method is public and can be
    // called directly with any s0.
    auto count = work.QueryValue("select count(*) from 输入表");
    if (!count) {
        ctx_.log.Write("answer sheet unreadable", count.error());
        return std::nullopt;
    }
    const int rows = *count ? ClampInteger<int>((*count)->asInt()) : 0;
    if (s0 < 0 || s0 >= rows) return std::nullopt;
    // The check may rewrite the question in its own transaction: it runs before the render's.
    check_.VerifyAndRefreshQuestion(s0 + 1);
    // The render's own writes (the track's derived study fields) commit once.
    platform::db::Transaction writes(work);

    Question q;
    q.n = s0 + 1;
    // s0 is a position in the paper's rows sorted by 题号, not a question number. If a paper held
    // the numbers 1, 2 and 4, s0 = 2 would fetch the row of question 4, and q.n would become 4.
    auto sheet = work.Query(
        "select 题号, 题型, 标识, 正确项 from 输入表 where 卷号 = ? order by 题号 limit 1 offset ?",
        {s.paperKey, s0});
    std::string sheetAnswer;
    if (sheet && !sheet->empty()) {
        const platform::db::Row& row = sheet->front();
        if (!row["题号"].isNull()) q.n = ClampInteger<int>(row["题号"].asInt());
        sheetAnswer = row["正确项"].asText();
        if (!review) {
            s.currentQuestionSubject = row["题型"].asText();
            s.currentQuestionId = row["标识"].asText();
        } else {
            // The review builds the question its window put in QuestionIds; the sheet names it
            // when the window has not.
            s.currentQuestionId = s.QuestionId(q.n);
            if (s.currentQuestionId.empty()) s.currentQuestionId = row["标识"].asText();
        }
    }

    std::string page = QuestionPageStart(variant_, look_, script_.Text());
    page +=
        "<div  align='center'><table width='100%' border='0' cellspacing='0' "
        "cellpadding='0'>";  // natural height: the toolbar stays at the top
    if (!review) page += Toolbar(s0 + 1);
    page += "<tr><td valign='top'>";

    // The question.
    q.id = s.currentQuestionId;
    // Written back so that the later QuestionId(q.n) lookups in AnswerBlock give this id, also
    // when it came from the answer sheet.
    s.SetQuestionId(q.n, q.id);
    auto bankRow = common::ReadBankQuestion(bank, IdValue(q.id));
    // Stays empty both when the read fails and when the bank has no such question.
    std::optional<platform::db::Row> b;
    if (bankRow)
        b = std::move(bankRow).value();
    else
        ctx_.log.Write("question not read", bankRow.error());
    // Gives a default Value for every column when there is no bank row, so the code below needs no
    // separate path for a question that was not found.
    auto col = [&](const char* name) { return b ? (*b)[name] : platform::db::Value(); };

    q.bankId = col("标识").asInt();
    q.kind = col("单多判").asText();
    q.key = JudgeLetters(col("正确项").asText());
    q.keyHtml = HtmlEscape(q.key);
    if (review) {
        // The review window fills its own panels.
        s.currentQuestionSubject = col("题型").asText();
    } else {
        s.questionNumberText = std::to_string(q.n);
        s.questionSubject = col("题型").asText();
        if (labels_.shownSubject != s.questionSubject) labels_.shownSubject = s.questionSubject;
        s.questionKind = q.kind;
        s.questionId = q.id;
    }
    q.explanation = ExplanationText(col("答案解释"), col("页码"));
    // The review decides the class from the kind alone, while the main page looks the kind up in
    // the bank.
    if (review) {
        q.kindClass = k::IsReviewObjective(q.kind) ? k::kObjectiveClass : k::kSubjectiveClass;
    } else {
        q.kindClass = common::GetKindClass(bank, q.kind);
    }
    // The class decides where key and answer come from. A subjective question has its reference
    // answer in 选项A, already markup, so keyHtml takes it unescaped.
    if (q.kindClass == k::kSubjectiveClass) {
        q.key = DecodeBankHtml(codec_, col("选项A"));
        q.keyHtml = q.key;
        // A typed answer: the saved text of the answer sheet, as its answer box shows it.
        q.given = std::string(papers::EffectiveAnswer(sheetAnswer));
    } else {
        q.given = papers::GetQuestionStudyField(ctx_, s.currentQuestionSubject, s.currentQuestionId,
                                                papers::StudyField::ksda);
    }
    // Taken before QuestionBlock runs, because ZiTi can pad q.given with commas and the session's
    // answer should not contain them.
    s.currentAnswer = std::string(papers::EffectiveAnswer(q.given));

    q.stem = BuildSegmentsFont(look_, DecodeBankHtml(codec_, col("题目")));
    for (int i = 0; i < 4; ++i) {
        platform::db::Value v = col((std::string("选项") + kLetters[i]).c_str());
        q.options[i] =
            v.isNull() ? std::string() : BuildSegmentsFont(look_, DecodeBankHtml(codec_, v));
    }
    // A judge question shows fixed texts for A and B in place of whatever the bank holds there.
    // QuestionBlock lays out only these two inputs for this kind.
    if (q.kind == k::kJudge) {
        q.options[0] = BuildSegmentsFont(look_, " 正确");
        q.options[1] = BuildSegmentsFont(look_, " 错误");
    }
    std::string optionE = DecodeBankHtml(codec_, col("选项E"));
    s.noOptionE = optionE.empty();
    // Left without any font markup when empty, since QuestionBlock takes an empty string as the
    // sign that there is no option E.
    q.options[4] = s.noOptionE ? std::string() : BuildSegmentsFont(look_, optionE);

    // Must come before AnswerBlock and the hidden input type below: it sets q.block and
    // q.inputTypeE, which both are empty until then.
    QuestionBlock(q);
    page += AnswerBlock(q);

    const std::string num = std::to_string(q.n);
    page += "<script>var s;function tsxx(){alert(s);}</script>";
    // check() sets option number ss of group 1 to the state ssz and then makes the same two script
    // calls as a click on that option. Until ss names an existing option it returns without doing
    // anything.
    page += "<script>var ss;var ssz;var ssza;function check(){var g=document.getElementsByName('" +
            contract::OptionGroupName(1) +
            "');if(!g[ss])return;g[ss].checked=ssz;abc(g[ss],'ksda');doselecttp(" +
            std::to_string(contract::AnswerMarkNumber(q.n)) + "," + JsQuoted(q.key) +
            ",g[ss]);}</script>";
    page += "<div style=display:none id=" + QuoteAttr(contract::kInputType) + ">" +
            HtmlEscape(q.inputTypeE) + "</div>";
    page +=
        "<div style=display:none id=" + QuoteAttr(contract::PlaceholderId(s.questionNumberText)) +
        "></div>";
    page += "</td></tr></table></div>";

    // The textbook page label (the main window's; the review has none).
    if (!review) SetPageLabel(col("页码"));

    // Keeps the question together with key, answer and explanation under its number in the
    // session. This copy always contains the answer, whatever options_.autoShow says.
    s.SetAnswerBlock(q.n, q.block +
                              "<br><td bgcolor='FFFFFF' ><span class='font14'>『正确答案』"
                              "</span><span class='font14jz'>" +
                              pages::BuildSegmentsHtml2(look_, q.keyHtml) + "<br>『考生答案』" +
                              HtmlEscape(q.given) + "<br>『答案解释』" +
                              pages::BuildSegmentsHtml2(look_, q.explanation) + "</span></td>");
    page += QuestionPageEnd();
    (void)platform::ui::ReportFailure(ctx_.prompt, ctx_.log, writes.Commit(),
                                      papers::kTrackFailedMessage);
    return page;
}

// A null number hides the label and resets its caption, a 0 hides it but leaves the old caption,
// and for example 35 shows "页码：35".
void MainTestPage::SetPageLabel(const platform::db::Value& pageNumber) {
    if (pageNumber.isNull()) {
        labels_.pageLabelVisible = false;
        labels_.pageLabel = "页码：0";
    } else if (pageNumber.asInt() == 0) {
        labels_.pageLabelVisible = false;
    } else {
        labels_.pageLabelVisible = true;
        labels_.pageLabel = "页码：" + pageNumber.asText();
    }
}

// Builds inputs for all five letters whatever the kind is, then picks the layout that uses some or
// none of them. This way inputTypeE is set for every kind.
void MainTestPage::QuestionBlock(Question& q) {
    const std::string num = std::to_string(q.n);
    std::array<std::string, 5> inputs;
    for (int i = 0; i < 5; ++i) {
        char letter = kLetters[i];
        std::string type = pages::GetOptionInputType(q.given, q.kind, letter);
        if (letter == 'E') q.inputTypeE = type;
        std::string id = contract::OptionInputId(1, letter, q.n);
        // For option C of question 7 the main page sends ct.getc(7), while the review sends
        // ct.getabfz(3), the position of the letter without the question number.
        std::string command = variant_ == PageVariant::Review
                                  ? "ct.getabfz(" + std::to_string(i + 1) + ")"
                                  : "ct.get" +
                                        std::string(1, static_cast<char>(letter - 'A' + 'a')) +
                                        "(" + num + ")";
        inputs[i] = "<input type=" + InputTypeAttr(type) + " id=" + QuoteAttr(id) +
                    " name=" + contract::OptionGroupName(1) + " value='" + letter + "' onclick=\"" +
                    Send(command) + "abc(this,'ksda');doselecttp(" +
                    std::to_string(contract::AnswerMarkNumber(q.n)) + "," + JsQuoted(q.key) +
                    ",this);\"><label for=" + QuoteAttr(id) + ">" +
                    BuildSegmentsFont(look_, " " + std::string(1, letter) + "、") + q.options[i] +
                    "</label>";
    }
    const bool hasE = !q.options[4].empty();
    std::string head = BuildSegmentsFont(look_, num + "、");
    std::string body;
    if (q.kind == k::kSingle || q.kind == k::kA1 || q.kind == k::kA2 || q.kind == k::kMultiple) {
        body = head + q.stem + "<br>" + inputs[0] + "<br>" + inputs[1] + "<br>" + inputs[2] +
               "<br>" + inputs[3];
        if (hasE) body += "<br>" + inputs[4];
    } else if (q.kind == k::kJudge) {
        body = head + q.stem + "<br>" + inputs[0] + "<br>" + inputs[1] + "<br>";
    } else if (q.kind == k::kA3 || q.kind == k::kA4 || q.kind == k::kCase) {
        // The count only serves the caption: three sub-questions give "( 1-3 题共用题干)". ZiTi reads
        // the rows itself.
        std::int64_t c = common::CountSubQuestions(ctx_.bank(), q.bankId);
        body = BuildSegmentsFont(look_, num + "、( 1-" + std::to_string(c) + " 题共用题干)") +
               q.stem + "<br>" + ZiTi(SubQuestions(), q.bankId, q.kind, q.n, q.n, q.given);
    } else if (q.kind == k::kB1) {
        // The options of a B1 question are shared by its sub-questions, so they are printed once
        // here and ZiTi adds a drop-down per sub-question.
        std::int64_t c = common::CountSubQuestions(ctx_.bank(), q.bankId);
        body =
            BuildSegmentsFont(look_, num + "、( 1-" + std::to_string(c) + " 题共用备选答案)<br>") +
            q.stem + "<br>" + inputs[0] + "<br>" + inputs[1] + "<br>" + inputs[2] + "<br>" +
            inputs[3] + "<br>" + (hasE ? inputs[4] + "<br>" : std::string()) +
            ZiTi(SubQuestions(), q.bankId, q.kind, q.n, q.n, q.given);
    } else {
        // The form's action and the button's click carry the same command. The click handler ends
        // with return false, which keeps the browser from submitting the form as well and so
        // issuing the command twice.
        const std::string save =
            (variant_ == PageVariant::Review ? "txta.Getjd_fz(" : "txta.Getjd(") + num + ")";
        body = head + q.stem + "<br><form method=POST action='happ://" + save +
               "'><input type=submit id=" + QuoteAttr(contract::SaveButtonId(q.n)) +
               " value=保存答案 onclick=\"" + Send(save) + "return false;\"></p><textarea " +
               std::string(kAnswerBoxStyle) + " name=" + QuoteAttr(contract::AnswerBoxName(q.n)) +
               ">" + HtmlEscape(SheetAnswer(q.n)) + "</textarea></form>";
    }
    // Sub-questions of compound kinds get their own hidden descriptors in ZiTi.
    if (k::IsSimple(q.kind)) {
        body += "<div style='display:none;' id=" + QuoteAttr(contract::SimpleDescriptorId(q.n)) +
                ">" + ItemDescriptor::Simple(q.n).Text() + "</div>";
    }
    q.block = "<tr><td>" + body + "</td></tr>";
}

// Returns the question's markup with the answer part added, either open or as a fold-out,
// depending on options_.autoShow.
std::string MainTestPage::AnswerBlock(const Question& q) {
    papers::TestSession& s = ctx_.session;
    const std::string line =
        "<tr><td height=4% align=center><img src=" + Picture(look_, "skin/public/line.jpg") +
        " width=100% height=2></td></tr>";
    // For compound kinds ZiTi has already put key, answer and mark beside each sub-question, so
    // only the frame is added, and no answer track is built.
    if (k::IsCompound(q.kind)) {
        return "<div id=" + QuoteAttr(contract::kAnswerBlock) +
               " style='tskclass'><table width=90% align=center>" + q.block + line +
               "</table></div>";
    }
    // The right/wrong mark.
    std::string mark;
    if (q.kindClass != k::kObjectiveClass) {
        mark = "主观题";
    } else {
        // The comparison is on the whole text: with key "AC", an answer "AC" gets the tick, "A"
        // the cross, and an empty answer the neutral picture.
        const char* picture = q.given.empty()    ? "skin/public/wz.gif"
                              : q.given == q.key ? "skin/public/tick.gif"
                                                 : "skin/public/cross.gif";
        // The id holds the same AnswerMarkNumber that the options pass to doselecttp; the two have
        // to stay equal for the script to address this picture.
        mark = "<img src=" + Picture(look_, picture) + " border=0 alt='' id=" +
               contract::ImageId(std::to_string(contract::AnswerMarkNumber(q.n))) + ">";
    }
    const std::string header = "『Tavlen系统：" + HtmlEscape(s.cardNumber) + " 题号：" +
                               HtmlEscape(s.QuestionId(q.n)) + "』<br>『正确答案』";
    // A track whose derived fields cannot be written is reported and left off the page.
    auto history =
        papers::BuildAnswerHistoryHtml(ctx_, s.currentQuestionSubject, s.QuestionId(q.n), 0);
    const bool tracked =
        platform::ui::ReportFailure(ctx_.prompt, ctx_.log, history, papers::kTrackFailedMessage);
    const std::string track = WrapInFont(look_, tracked ? *history : std::string());
    const bool explained = common::HasTextContent(q.explanation);
    const std::string given =
        "『考生答案』<span id=" + QuoteAttr(contract::kGivenAnswer) + ">" + HtmlEscape(q.given) +
        "</span>『正误情况』<span id=" + QuoteAttr(contract::kMark) + ">" + mark + "</span>";
    const std::string explanation =
        explained ? "<br>" + BuildSegmentsFont(look_, "『答案解释』" + q.explanation)
                  : std::string();
    const std::string trackSpan =
        "<span id=" + QuoteAttr(contract::kTrack) + ">" + track + "</span>";

    std::string out = "<div id=" + QuoteAttr(contract::kAnswerBlock) +
                      " style='tskclass'><table width=90% align=center>" + q.block;
    // Shown openly, the answer is one more row of the question's table. Otherwise the table and
    // the div are closed first, and the same content goes into the cell of a fold-out that follows
    // them.
    if (options_.autoShow) {
        out += "<tr><td><span class='font14'>" + WrapInFont(look_, header) +
               "</span><span class='font14jz'>" + BuildSegmentsFont(look_, q.keyHtml) +
               WrapInFont(look_, given) + explanation + trackSpan +
               "</span></td></tr></table></div>";
    } else {
        out += "</table></div>";
        std::string cell = "<td>" + WrapInFont(look_, header) +
                           BuildSegmentsFont(look_, q.keyHtml) + WrapInFont(look_, given) +
                           explanation + trackSpan + "</td>";
        out += FoldOutPair(look_, "T1", "Y1", "help/tkcsimg/显示答案2.gif",
                           "help/tkcsimg/隐藏答案2.gif", "0", cell);
    }
    out += "<table width=100%>" + line + "</table>";
    return out;
}

}  // namespace tavlen::pages
