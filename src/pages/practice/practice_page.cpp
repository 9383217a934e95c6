/*
 * Builds the practice page: one HTML document with a heading, then for each answer-sheet row of
 * the current page the question, its inputs and, for kinds that are not compound, a fold-out
 * answer cell. infoToWeb_zwb calls BuildPage, which reads the rows and has OneQuestion join the
 * sheet, the bank row and the study fields into markup. Rendering also changes state: the session
 * receives question ids and answer blocks, and the answer tracks write under one transaction.
 * look_, kindClasses_ and trackFailed_ belong to a single render and are reset at its start.
 */
#include "pages/practice/practice_page.h"

#include <array>

#include "common/database/bank_store.h"
#include "common/database/databases.h"
#include "common/util/text_search.h"
#include "pages/bank_text_html.h"
#include "pages/html_text.h"
#include "pages/option_input_type.h"
#include "pages/page_element_contract.h"
#include "pages/page_parts.h"
#include "pages/page_text.h"
#include "pages/question_kinds.h"
#include "pages/question_page_frame.h"
#include "papers/study_records.h"
#include "papers/study_time.h"
#include "platform/ui/failure_report.h"
#include "platform/whole_number.h"

namespace tavlen::pages {

namespace k = kinds;
using namespace parts;
using pages::BuildSegmentsFont;
using pages::BuildSegmentsHtml;

namespace {

std::string Black(const std::string& html) {
    return "<font color=black>" + html + "</font>";
}

std::string Num(int v) {
    return std::to_string(v);
}

// A fold-out pair: the closed part with its "show" link and `closedExtra`, the open part with
// the "hide" link, `openExtra` and the cell.
std::string Fold(const PageLook& look, const std::string& closedId, const std::string& openId,
                 const std::string& showPicture, const std::string& hidePicture,
                 const std::string& closedExtra, const std::string& openExtra,
                 const std::string& cell, const std::string& tableClass = "") {
    // Both links run the same script, which names both parts: for T3 and Y3 it calls expandIt on
    // each, without the "Child" that the element ids carry. Returning false keeps the link itself
    // from being followed. tableClass is joined straight behind border=1, so a value needs a
    // leading space.
    const std::string toggle =
        "expandIt(" + JsQuoted(closedId) + ");expandIt(" + JsQuoted(openId) + ");return false;";
    const std::string link = "<a href='javascript:;' onclick=\"" + toggle + "\">";
    return "<DIV class=showchild id=" + QuoteAttr(closedId + "Child") + ">" + link +
           "<img src=" + Picture(look, showPicture) + " border=0></a>" + closedExtra +
           "</DIV><DIV class=child id=" + QuoteAttr(openId + "Child") + "> <span><table border=1" +
           tableClass + "><tr><td>" + link + "<img src=" + Picture(look, hidePicture) +
           " border=0></a>" + openExtra + "</td></tr><tr>" + cell + "</tr></table></span></div>";
}

// The right/wrong mark of an objective item: cross, tick or the unanswered picture.
std::string MarkImage(const PageLook& look, const std::string& given, const std::string& key,
                      const std::string& id) {
    // Whole strings are compared, so "AB" against the key "ABC" is a cross, as are the right
    // letters in another order.
    const char* picture = given.empty()  ? "skin/public/wz.gif"
                          : given == key ? "skin/public/tick.gif"
                                         : "skin/public/cross.gif";
    return "<img src=" + Picture(look, picture) + " border=0 alt='' id=" + QuoteAttr(id) + ">";
}

}  // namespace

// The five arguments are kept as references and must outlive the page object.
PracticePage::PracticePage(papers::PapersContext& ctx, DisplaySettings& display,
                           const common::BankTextCodec& codec, AnswerCapture& capture,
                           PracticeState& state)
    : ctx_(ctx), display_(display), codec_(codec), capture_(capture), state_(state) {}

void PracticePage::infoToWeb_zwb(platform::browser::PageBrowser& browser, int sl) {
    // The page is built before the browser is touched, so when nothing is to be rendered the old
    // page, caption and timer stay as they are.
    auto page = BuildPage(sl);
    if (!page) return;
    browser.Navigate("about:blank");
    browser.WritePage(*page);
    // The page count is rounded up: 45 questions at 20 a page give 2 and a remainder, so 3; 40
    // give 2. sl cannot be zero here, as BuildPage has refused it.
    state_.caption = "(" + Num(sl) + "题/页,第" + Num(state_.page) + "页,共" +
                     Num(state_.questionTotal / sl + (state_.questionTotal % sl ? 1 : 0)) + "页)";
    state_.pageBoxText = Num(state_.page);
    papers::OpenStudyPeriodIfClosed(ctx_);
    state_.pageShownAt = ctx_.clock.Now();
    state_.checkTimerOn = true;
    state_.checksDone = 0;
}

std::optional<std::string> PracticePage::BuildPage(int sl) {
    if (sl <= 0) return std::nullopt;
    papers::TestSession& s = ctx_.session;
    auto count = ctx_.work().QueryValue("select count(*) as tsa from 输入表");
    if (!count) {
        ctx_.log.Write("answer sheet unreadable", count.error());
        return std::nullopt;
    }
    const int n = *count ? ClampInteger<int>((*count)->asInt(), 0, 1 << 20) : 0;
    state_.questionTotal = n;
    // With 45 questions at 20 a page the bound is 3: page 4 is set back to 3 and nothing is
    // rendered, so the page already on screen stays.
    if (state_.page > n / sl + 1) {
        state_.page -= 1;
        return std::nullopt;
    }
    const int starta = (state_.page - 1) * kPracticePageSize;
    if (starta < 0 || starta >= n) return std::nullopt;
    look_ = display_.Look();
    kindClasses_.clear();
    trackFailed_ = false;
    // The render's own writes (the track's derived study fields) commit once.
    platform::db::Transaction writes(ctx_.work());

    std::string page = QuestionPageStart(PageVariant::Practice, look_, state_.scriptText);
    page += "<div align='center'><table><tr><td height=20></td></tr></table><font color=" +
            QuoteAttr(look_.fontColor) + "><b>当前试卷名称：" + HtmlEscape(s.paperName) +
            "</b></font><br><br><a href='#' onclick='showall();return false;'><font "
            "color='black'><button>显示答案</button></font></a><a href='#' "
            "onclick='hideall();return false;'><font color='black'><button> "
            "隐藏答案</button></font></a><br><br><table width=90%><tr><td><font color=" +
            QuoteAttr(look_.fontColor) + ">试卷题型：" + HtmlEscape(state_.kindSummary) +
            "</font></td></tr><tr><td><img src=" + Picture(look_, "skin/public/line.jpg") +
            " width=100% height=2></td></tr></table></div><br>";
    page += "<font color=" + QuoteAttr(look_.fontColor) +
            " face=" + QuoteAttr(pages::FaceList(look_.face)) + " size=" + QuoteAttr(look_.size) +
            ">";
    auto rows = ctx_.work().Query(
        "select 题号, 标识, 输入答案, 正确项 from 输入表 where 卷号 = ? order by 题号 limit ? "
        "offset ?",
        {s.paperKey, sl, starta});
    if (rows) {
        int i = 0;
        for (const platform::db::Row& row : *rows) {
            // i rises only for rows that are rendered, so positions on the page run from 1 without
            // gaps; the fold-out ids T1, Y1, T2, Y2 are made from them.
            if (row["题号"].isNull()) break;
            page += OneQuestion(row, ++i);
        }
    }
    page += "</font>" + std::string(QuestionPageEnd());
    // After a failed track the commit is left out, and that failure has already been reported; a
    // commit that fails itself is reported with the same message.
    if (!trackFailed_)
        (void)platform::ui::ReportFailure(ctx_.prompt, ctx_.log, writes.Commit(),
                                          papers::kTrackFailedMessage);
    return page;
}

// Fills q from the sheet, the bank and the study fields, picks the block's layout by kind and
// returns the finished div. Compound kinds return early, before the mark, the track and the answer
// cell are built. On the way it sets the session's question id, answer block and current subject,
// which afterwards is that of the question rendered last.
std::string PracticePage::OneQuestion(const platform::db::Row& sheet, int i) {
    papers::TestSession& s = ctx_.session;
    Question q;
    q.th = ClampInteger<int>(sheet["题号"].asInt(), 0, 1 << 20);
    q.i = i;
    q.bs = sheet["标识"].asText();
    q.sheet = sheet["正确项"].asText();
    s.SetQuestionId(q.th, q.bs);
    auto bankRow = common::ReadBankQuestion(ctx_.bank(), IdValue(q.bs));
    std::optional<platform::db::Row> b;
    if (bankRow)
        b = std::move(bankRow).value();
    else
        ctx_.log.Write("question not read", bankRow.error());
    // When the bank row is missing or unreadable each column reads as an empty Value, so the
    // question is still rendered with empty fields and the rest of the page follows.
    auto col = [&](const char* name) { return b ? (*b)[name] : platform::db::Value(); };

    s.currentQuestionSubject = col("题型").asText();
    q.kind = col("单多判").asText();
    q.key = HtmlEscape(JudgeLetters(col("正确项").asText()));
    q.shownKey = Black(q.key);
    std::string explanation = ExplanationText(col("答案解释"), col("页码"));
    // Decided before the markup is added below, so that only the explanation's own text counts.
    const bool explained = common::HasTextContent(explanation);
    if (!col("答案解释").isNull())
        explanation = Black(pages::BuildSegmentsPagePlain(look_, explanation));
    // The study fields of the question, read at once.
    auto fields = ctx_.work().Query(
        "select ksda, biaoji, bj from xjjhb where km = ? and bs = ? and kh = ? order by rowid "
        "limit 1",
        {s.currentQuestionSubject, q.bs, s.cardNumber});
    // The columns are read by position and must keep the order of the select. With no row or a
    // failed read all three stay empty, which gives no saved answer and the unmarked icons.
    if (fields && !fields->empty()) {
        q.given = (*fields)[0][0].asText();
        q.marked = (*fields)[0][1].asText();
        q.note = (*fields)[0][2].asText();
    }
    // 未做 on the sheet means not done in this run, so an answer kept in the study fields from
    // before is held back.
    std::string shownAnswer = q.sheet == "未做" ? std::string() : Black(HtmlEscape(q.given));
    const std::string stem = BuildSegmentsFont(
        look_, DecodeBankHtml(codec_, col("题目")) + "[" + HtmlEscape(q.kind) + "]");
    // A null option stays an empty string; for E that makes hasE false below, and its line is left
    // out.
    for (int o = 0; o < 5; ++o) {
        platform::db::Value v = col((std::string("选项") + kLetters[o]).c_str());
        q.options[o] =
            v.isNull() ? std::string() : BuildSegmentsHtml(look_, DecodeBankHtml(codec_, v));
    }
    if (q.kind == k::kJudge) {
        q.options[0] = " 正确";
        q.options[1] = " 错误";
    }
    // For these kinds the model answer is the text in column 选项A, which replaces the letters taken
    // from 正确项.
    if (!k::IsSimple(q.kind)) {
        q.shownKey = Black(pages::BuildSegmentsHtml2(look_, DecodeBankHtml(codec_, col("选项A"))));
        // A typed answer: the saved text, as the question's answer box holds it.
        shownAnswer = Black(HtmlEscape(std::string(q.sheet == "未做" ? "" : q.sheet)));
    }
    capture_.GetTx(q.th, q.kind);

    // The options are ticked from the answer shown: none on a paper cleared for a redo.
    const std::string shownGiven = q.sheet == "未做" ? std::string() : q.given;
    std::array<std::string, 5> inputs;
    for (int o = 0; o < 5; ++o) {
        std::string given = shownGiven;
        inputs[o] =
            OptionElement(q, kLetters[o], pages::GetOptionInputType(given, q.kind, kLetters[o]));
    }
    const std::string head = BuildSegmentsFont(look_, Num(q.th) + "、");
    const bool hasE = !q.options[4].empty();
    std::string block;
    if (q.kind == k::kSingle || q.kind == k::kMultiple || q.kind == k::kA1 || q.kind == k::kA2) {
        block = head + stem + "<br> " + inputs[0] + "<br>" + inputs[1] + "<br>" + inputs[2] +
                "<br>" + inputs[3] + (hasE ? "<br>" + inputs[4] : std::string());
        if (q.kind == k::kA1 || q.kind == k::kA2) block = BuildSegmentsFont(look_, block);
    } else if (q.kind == k::kJudge) {
        block = head + stem + "<br>" + inputs[0] + "<br>" + inputs[1];
    } else if (q.kind == k::kA3 || q.kind == k::kA4 || q.kind == k::kCase) {
        // The shared stem comes once, without inputs of its own, and ZiTi's text follows. With a
        // count of 4 the heading reads "( 1-4 题共用题干)". An id that is no number is looked up as 0.
        const auto c = common::CountSubQuestions(ctx_.bank(), ToInt(q.bs).value_or(0));
        block =
            BuildSegmentsFont(look_, Num(q.th) + "、( 1-" + std::to_string(c) + " 题共用题干)") +
            stem + "<br>" + IconRow(q, q.th) + "<br>" + ZiTi(q);
    } else if (q.kind == k::kB1) {
        // Here the shared part is the options, so they are printed once, ahead of what ZiTi adds.
        const auto c = common::CountSubQuestions(ctx_.bank(), ToInt(q.bs).value_or(0));
        block =
            BuildSegmentsFont(
                look_, Num(q.th) + "、( 1-" + std::to_string(c) + " 题共用备选答案)[B1型题]<br>" +
                           stem + "<br>" + inputs[0] + "<br>" + inputs[1] + "<br>" + inputs[2] +
                           "<br>" + inputs[3] + (hasE ? "<br>" + inputs[4] : std::string()) +
                           "<br>" + IconRow(q, q.th)) +
            ZiTi(q);
    } else {
        // Kinds without a branch above are answered by typing. The form posts to a ct command
        // carrying the question number, and 未做 becomes an empty box so that the marker is not
        // offered as a typed answer.
        block = head + stem + "<br><form method=POST action='happ://ct.Getjd_tklx(" + Num(q.th) +
                ")'><input type=submit value=保存答案></p><textarea " +
                std::string(kAnswerBoxStyle) +
                " name=" + QuoteAttr(contract::PracticeAnswerBoxName(q.th)) + ">" +
                HtmlEscape(q.sheet == "未做" ? "" : q.sheet) + "</textarea></form>";
    }
    if (k::IsSimple(q.kind)) {
        block += "<div style='display:none;' id=" +
                 QuoteAttr(contract::PracticeSimpleDescriptorId(q.th)) + ">,,," + Num(q.th) +
                 "</div>";
    }
    if (k::IsCompound(q.kind)) {
        s.SetAnswerBlock(q.th, "<font color=" + QuoteAttr(look_.fontColor) + ">" +
                                   HtmlEscape(s.paperKey) + "<br>" + block + "<br></font>");
        return "<div id=" + QuoteAttr(contract::kAnswerBlock) +
               " style='tskclass'><table width=90% align=center><tr><td>" + block +
               "</td></tr></table></div><br>";
    }

    // The right/wrong mark and the answer cell.
    std::string mark;
    if (KindClass(q.kind) != k::kObjectiveClass) {
        mark = "主观题";
    } else {
        // The mark judges the sheet's own answer, while the ticks and the shown answer come from
        // the study fields. The key is read again because q.key is already escaped for HTML.
        mark = MarkImage(look_, q.sheet,
                         JudgeLetters(papers::NormalizeJudgeAnswer(col("正确项").asText())),
                         contract::ImageId(contract::PracticeAnswerMarkNumber(q.th)));
    }
    // A track whose derived fields cannot be written is left off; the first failure of a
    // render is reported, once.
    auto history = papers::BuildAnswerHistoryHtml(ctx_, s.currentQuestionSubject, q.bs, 0);
    if (!history && !trackFailed_) {
        trackFailed_ = true;
        (void)platform::ui::ReportFailure(ctx_.prompt, ctx_.log, history,
                                          papers::kTrackFailedMessage);
    }
    const std::string track = history ? *history : std::string();
    // explained decides where the mark's span closes: before the explanation, or behind the track
    // when there is none. The two places must be changed together, or the spans no longer balance.
    std::string cell =
        "<td bgcolor='FFFFFF' >" +
        pages::WrapInFont(
            look_, "『Tavlen系统：" + HtmlEscape(s.cardNumber) + " 题号：" + HtmlEscape(q.bs) +
                       "』<br>『正确答案』 " + q.shownKey + "『考生答案』<span id=" +
                       QuoteAttr(contract::PracticeGivenAnswerId(q.th, q.th)) + ">" + shownAnswer +
                       "</span>『正误情况』<span id=" + QuoteAttr(contract::PracticeMarkId(q.th)) +
                       ">" + mark +
                       (explained ? "</span><br>『答案解释』 " + explanation : std::string()) +
                       "<span id=" + QuoteAttr(contract::PracticeTrackId(q.bs)) + ">" + track +
                       "</span>" + (explained ? std::string() : std::string("</span>"))) +
        "</td>";
    s.SetAnswerBlock(q.th, "<font color=" + QuoteAttr(look_.fontColor) + ">" +
                               HtmlEscape(s.paperKey) + "<br>" + block + "<br>" + cell + "</font>");
    // The icon row appears twice, in the closed and in the open part. Adding questionTotal keeps
    // the numbers of the two mark icons apart: with 100 questions, number 7 has 7 and 107.
    return "<div id=" + QuoteAttr(contract::kAnswerBlock) +
           "><table width=90% align=center><tr><td>" + block + "</td></tr></table>" +
           Fold(look_, "T" + Num(i), "Y" + Num(i), "help/tkcsimg/显示答案.gif",
                "help/tkcsimg/隐藏答案.gif", IconRow(q, q.th),
                IconRow(q, state_.questionTotal + q.th), cell) +
           "</div><br>";
}

// The class is read only when the entry is new, and an empty class is cached like any other. The
// reference points into the map and holds until the next render clears it.
const std::string& PracticePage::KindClass(const std::string& kind) {
    auto [it, added] = kindClasses_.try_emplace(kind);
    if (added) it->second = common::GetKindClass(ctx_.bank(), kind);
    return it->second;
}

std::string PracticePage::IconRow(const Question& q, int markImage) {
    const std::string th = Num(q.th);
    auto icon = [&](const std::string& command, const std::string& picture,
                    const std::string& extra = "") {
        return "<a href='happ://ct." + command + "(" + th +
               ")'><img src=" + Picture(look_, "skin/public/" + picture) + " border=0" + extra +
               "></a>";
    };
    // A click on either copy of the mark icon calls doselect for both numbers, th and
    // questionTotal + th, so the closed and the open part are treated alike.
    return icon("getbj", q.marked == "1" ? "已经标记.gif" : "标记试题.gif",
                " id=" + QuoteAttr(contract::MarkIconId(markImage)) + " onclick='doselect(" + th +
                    ");doselect(" + Num(state_.questionTotal + q.th) + ");'") +
           icon("getpz", q.note.empty() ? "试题批注.gif" : "已经批注.gif") +
           icon("getfk", "试题反馈.gif") + icon("xjstlx", "星级试题.gif") +
           icon("jhstlx", "精华试题.gif");
}

// For option C of question 12 the click sends ct.getth(12) and then ct.getc2(12), so the number
// goes ahead of the choice. The id is particular to the letter and is what the label points to;
// the name depends on the question number alone and so groups the options of one question.
std::string PracticePage::OptionElement(const Question& q, char letter, const std::string& type) {
    const std::string id = contract::OptionInputId(q.i, letter, q.th);
    const char lower = static_cast<char>(letter - 'A' + 'a');
    return "<input type=" + InputTypeAttr(type) + " id=" + QuoteAttr(id) +
           " name=" + contract::PracticeOptionGroupName(q.th, q.th) + " value='" + letter +
           "' onclick=\"" + Send("ct.getth(" + Num(q.th) + ")") +
           Send("ct.get" + std::string(1, lower) + "2(" + Num(q.th) + ")") +
           "abc(this,'ksda'+this.name);doselecttp(9" + Num(q.th) + "999," + JsQuoted(q.key) +
           ",this);\"><label for=" + QuoteAttr(id) + ">" +
           BuildSegmentsHtml(look_, " " + std::string(1, letter) + "、") + q.options[letter - 'A'] +
           "</label>";
}

}  // namespace tavlen::pages
