/*
 * Tests the per-question study data of the signed-in card: the fields in xjjhb, the attempts in
 * stgjb and the answer history page built from them. Fields are written and read through the study
 * record functions, while attempts are inserted straight into the table. Building the history also
 * writes the mastery class and the wrong and right counts back to xjjhb, so tests build the page
 * before they read those fields. The zw column in both tables marks rows waiting for upload, and
 * uploaderSwitches counts how often a change set the uploader going.
 */
#include "papers/study_records.h"

#include "papers_fixture.h"
#include "platform/text/html_escape.h"
#include "support/browser/html_document.h"

namespace tavlen::testing {
namespace {

using papers::StudyField;

class StudyRecordsTest : public PapersTest {
  protected:
    // Inserts an attempt directly, without the recording code and its rules, so a test decides the
    // exact time, answer and card. With the default zw of 0 the row is not waiting for upload.
    void AddTrack(const std::string& rq, const std::string& da, const std::string& bs = "7",
                  const std::string& card = "card01", const std::string& zw = "0") {
        EXPECT_TRUE(dbs.work
                        .Execute("INSERT INTO stgjb (rq, da, bs, km, kh, xlh, zw) VALUES (?, ?, ?, "
                                 "'法规', ?, 'D1', ?)",
                                 {rq, da, bs, card, zw})
                        .ok());
    }
    // Callers index the row by position, so the order of the columns in this query fixes what r[0]
    // to r[10] mean.
    platform::db::Row StudyRow(const std::string& bs = "7") {
        auto r = Rows(
            "SELECT xj, jh, cc, dc, biaoji, fl, bj, ksda, xlh, kh, zw FROM xjjhb "
            "WHERE km = '法规' AND bs = ?",
            {bs});
        EXPECT_EQ(r.size(), 1u);
        return r.empty() ? platform::db::Row(nullptr, {}) : r[0];
    }
    std::string Field(StudyField f, const std::string& bs = "7") {
        return papers::GetQuestionStudyField(ctx, "法规", bs, f);
    }
    // Clears both tables and the counter, so that flags found afterwards come from the next write
    // alone.
    void ClearFlags() {
        EXPECT_TRUE(dbs.work.Execute("UPDATE xjjhb SET zw = '0'").ok());
        EXPECT_TRUE(dbs.work.Execute("UPDATE stgjb SET zw = '0'").ok());
        views.uploaderSwitches = 0;
    }
};

TEST_F(StudyRecordsTest, WritingAFieldOfANewQuestionCreatesItsRowWithDefaultsAndFlagsIt) {
    // A question without a row reads as an empty text, not as an error.
    EXPECT_EQ(Field(StudyField::ksda), "");
    EXPECT_TRUE(papers::SetQuestionStudyField(ctx, "法规", "7", StudyField::cc, "2").ok());
    const auto r = StudyRow();
    EXPECT_EQ(r[0].asText(), "1");  // xj
    EXPECT_EQ(r[1].asText(), "0");  // jh
    EXPECT_EQ(r[2].asText(), "2");  // cc
    EXPECT_TRUE(r[3].isNull());     // dc stays empty until the track builder writes it
    EXPECT_EQ(r[4].asText(), "0");  // biaoji
    EXPECT_TRUE(r[5].isNull());     // fl
    EXPECT_EQ(r[6].asText(), "");   // bj
    EXPECT_EQ(r[7].asText(), "");   // ksda
    EXPECT_EQ(r[8].asText(), "DINST");
    EXPECT_EQ(r[9].asText(), "card01");
    EXPECT_EQ(r[10].asText(), "1");  // pending upload, though no track row exists
    EXPECT_EQ(views.uploaderSwitches, 1);
    EXPECT_EQ(Field(StudyField::cc), "2");
    // A NULL column also reads as an empty text through the getter.
    EXPECT_EQ(Field(StudyField::fl), "");
}

TEST_F(StudyRecordsTest, WhichFieldsFlagTheQuestionForUpload) {
    // Creates the study row up front, so the cases below update a row; the attempt added next
    // gives stgjb a row to flag as well.
    EXPECT_TRUE(papers::SetQuestionStudyField(ctx, "法规", "7", StudyField::ksda, "A").ok());
    AddTrack("2024-05-01 10:00:00", "A");
    struct Case {
        StudyField field;
        const char* value;
        bool flags;
        const char* stored;
    };
    // The class and the two counts can be worked out again from the attempts, and writing them
    // flags nothing. The other fields flag both the study row and the attempt. The star level " 4"
    // is stored without its blank.
    const Case cases[] = {
        {StudyField::cc, "3", false, "3"},
        {StudyField::dc, "4", false, "4"},
        {StudyField::fl, "已经掌握", false, "已经掌握"},
        {StudyField::xj, " 4", true, "4"},
        {StudyField::jh, "1", true, "1"},
        {StudyField::biaoji, "1", true, "1"},
        {StudyField::bj, "注", true, "注"},
        {StudyField::ksda, "B", true, "B"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(papers::StudyFieldColumn(c.field));
        ClearFlags();
        EXPECT_TRUE(papers::SetQuestionStudyField(ctx, "法规", "7", c.field, c.value).ok());
        EXPECT_EQ(Field(c.field), c.stored);
        EXPECT_EQ(views.uploaderSwitches, c.flags ? 1 : 0);
        EXPECT_EQ(Count("SELECT count(*) FROM stgjb WHERE zw = '1'"), c.flags ? 1 : 0);
        EXPECT_EQ(Count("SELECT count(*) FROM xjjhb WHERE zw = '1'"), c.flags ? 1 : 0);
    }
    // The first write and the eight cases all land in one row for this question.
    EXPECT_EQ(Count("SELECT count(*) FROM xjjhb"), 1);
}

// A new row that cannot be added takes nothing else with it: the field is not written into
// the row added before it.
TEST_F(StudyRecordsTest, AFieldWhoseRowCannotBeAddedGoesIntoNoOtherRow) {
    ASSERT_TRUE(papers::SetQuestionStudyField(ctx, "法规", "7", StudyField::bj, "第七题").ok());
    // The trigger makes SQLite refuse the insert for question 8 only, so question 7 keeps a row
    // that a misdirected write could hit.
    ASSERT_TRUE(
        dbs.work.Exec("CREATE TRIGGER failing BEFORE INSERT ON xjjhb WHEN NEW.bs = '8' BEGIN "
                      "SELECT RAISE(ABORT, 'disk is full'); END"));

    const Status st = papers::SetQuestionStudyField(ctx, "法规", "8", StudyField::bj, "第八题");

    EXPECT_FALSE(st.ok());
    // The database's own message has to reach the caller inside the error.
    EXPECT_NE(st.error().find("disk is full"), std::string::npos) << st.error();
    EXPECT_EQ(Field(StudyField::bj, "7"), "第七题");
    EXPECT_EQ(Count("SELECT count(*) FROM xjjhb WHERE bj = '第八题'"), 0);
    EXPECT_EQ(Count("SELECT count(*) FROM xjjhb"), 1);
}

// The star level is held to 0..5 and may be a fraction; the essential flag is held to 0..1. A
// value outside is moved to the nearer end and the write still succeeds, so 9 stars become 5 and a
// flag of -2 becomes 0. 1e999 is too large for a double and still ends at 5.
TEST_F(StudyRecordsTest, StarLevelAndEssentialFlagAreKeptWithinTheirRange) {
    const struct {
        StudyField field;
        const char* value;
        const char* stored;
    } cases[] = {
        {StudyField::xj, "1e300", "5"}, {StudyField::xj, "-1e300", "0"},
        {StudyField::xj, "1e999", "5"}, {StudyField::xj, "9", "5"},
        {StudyField::xj, "3", "3"},     {StudyField::xj, "2.5", "2.5"},
        {StudyField::jh, "7", "1"},     {StudyField::jh, "-2", "0"},
        {StudyField::jh, "1", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_TRUE(papers::SetQuestionStudyField(ctx, "法规", "7", c.field, c.value).ok());
        EXPECT_EQ(Field(c.field), c.stored);
    }
}

TEST_F(StudyRecordsTest, NoQuestionIdWritesNothingAndANoteKeepsTwoHundredCharacters) {
    // An id of "0" or an empty one means no question: the call reports success but adds no row.
    EXPECT_TRUE(papers::SetQuestionStudyField(ctx, "法规", "0", StudyField::ksda, "A").ok());
    EXPECT_TRUE(papers::SetQuestionStudyField(ctx, "法规", "", StudyField::ksda, "A").ok());
    EXPECT_EQ(Count("SELECT count(*) FROM xjjhb"), 0);

    std::string note;
    for (int i = 0; i < 250; ++i) note += "注";
    EXPECT_TRUE(papers::SetQuestionStudyField(ctx, "法规", "7", StudyField::bj, note).ok());
    // The limit counts characters, not bytes. Each 注 takes three bytes in UTF-8, so 250 of them
    // are 750 bytes and the stored note is the first 600, with no character cut in half.
    EXPECT_EQ(Field(StudyField::bj), note.substr(0, 200 * 3));
    // The existing row.
    EXPECT_TRUE(papers::SetQuestionStudyField(ctx, "法规", "7", StudyField::bj, note).ok());
    EXPECT_EQ(Field(StudyField::bj), note.substr(0, 200 * 3));
}

TEST_F(StudyRecordsTest, FieldsAndFlagsBelongToTheSignedInCard) {
    AddTrack("2024-05-01 10:00:00", "A", "7", "card01");
    AddTrack("2024-05-01 10:00:00", "A", "7", "other");
    AddTrack("2024-05-01 10:00:00", "A", "8", "card01");
    // The other card's row holds answer C for the same question; reading it for card01 would break
    // the check that follows.
    EXPECT_TRUE(
        dbs.work.Execute("INSERT INTO xjjhb (bs, km, kh, ksda) VALUES ('7', '法规', 'other', 'C')")
            .ok());
    EXPECT_EQ(Field(StudyField::ksda), "");
    EXPECT_TRUE(papers::MarkQuestionForUpload(ctx, "7", "法规").ok());
    // Three attempts exist, but only one matches both the card and the question.
    EXPECT_EQ(Count("SELECT count(*) FROM stgjb WHERE zw = '1'"), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM stgjb WHERE zw = '1' AND kh = 'card01' AND bs = '7'"), 1);
    // card01 has no study row here and the other card's row must stay unflagged, yet the uploader
    // is still switched on for the attempt.
    EXPECT_EQ(Count("SELECT count(*) FROM xjjhb WHERE zw = '1'"), 0);
    EXPECT_EQ(views.uploaderSwitches, 1);
    EXPECT_EQ(papers::CountAnswerRecords(ctx, "法规", "7"), 1);
}

// One right attempt alone gives 已经做过. Otherwise more right than wrong gives 已经掌握, an equal number
// 尚未掌握 and more wrong than right 重点掌握. cc holds the wrong count and dc the right count.
TEST_F(StudyRecordsTest, MasteryClassAndCountsFromTheTrack) {
    TestQuestion judge = Question("法规", "类", "第一章", "判断题");
    // The bank key T is normalised to A before judging, so both A and T count as right and B as
    // wrong.
    judge.key = "T";
    const std::string bs = std::to_string(AddQuestion(judge));
    struct Case {
        std::vector<const char*> answers;
        const char* fl;
        const char* cc;
        const char* dc;
        const char* rate;
    };
    const Case cases[] = {
        {{}, "从未做过", "0", "0", nullptr},
        {{"A"}, "已经做过", "0", "1", "100"},
        {{"B"}, "重点掌握", "1", "0", "0"},
        {{"A", "B"}, "尚未掌握", "1", "1", "50"},
        {{"A", "A", "B"}, "已经掌握", "1", "2", "66.67"},
        {{"T", "B", "B"}, "重点掌握", "2", "1", "33.33"},
        {{"A", "A"}, "已经掌握", "0", "2", "100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fl);
        // The attempts are removed for each case but the study row stays, so this also shows that
        // old counts are overwritten, back to 0 where needed.
        EXPECT_TRUE(dbs.work.Execute("DELETE FROM stgjb").ok());
        int minute = 0;
        for (const char* a : c.answers) {
            char rq[32];
            // The number fills the second digit of the hour, giving 10:00, 11:00 and so on, which
            // keeps the attempts in order.
            std::snprintf(rq, sizeof rq, "2024-05-01 1%d:00:00", minute++);
            AddTrack(rq, a, bs);
        }
        // This call also stores fl, cc and dc, so it must come before the checks on them. The
        // fallback text keeps a failure apart from the empty page of a question without attempts.
        const std::string html =
            papers::BuildAnswerHistoryHtml(ctx, "法规", bs, 0).value_or("<failed>");
        EXPECT_EQ(Field(StudyField::fl, bs), c.fl);
        EXPECT_EQ(Field(StudyField::cc, bs), c.cc);
        EXPECT_EQ(Field(StudyField::dc, bs), c.dc);
        // The rate is rounded to two decimals and drops trailing zeros: 2 of 3 gives 66.67 and 1
        // of 2 gives 50.
        if (c.rate)
            EXPECT_NE(html.find(std::string("做对率") + c.rate + "%)"), std::string::npos) << html;
        else
            EXPECT_EQ(html, "");
    }
}

TEST_F(StudyRecordsTest, WithoutTheBankKeyEveryAttemptIsJudgedAgainstAnEmptyKey) {
    AddQuestion(Question("法规", "类", "第一章"));  // id 1, key "A"
    struct Case {
        const char* bs;
        bool bankReadable;
    };
    // Three ways to have no key: an id not in the bank, an id that is not a number, and a bank
    // table that cannot be read. The last case drops the table for good, so it must stay last.
    const Case cases[] = {{"42", true}, {"x1", true}, {"1", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bs);
        if (!c.bankReadable) {
            ASSERT_TRUE(dbs.bank.Exec("DROP TABLE 题库表"));
        }
        AddTrack("2024-05-01 08:00:00", "A", c.bs);
        AddTrack("2024-05-01 10:00:00", "", c.bs);
        const std::string html =
            papers::BuildAnswerHistoryHtml(ctx, "法规", c.bs, 1).value_or("<failed>");
        // Against an empty key the answer A is wrong and the empty answer is right, hence one of
        // each. The pictures follow the time order: the cross first, then the tick.
        EXPECT_NE(html.find("做对1次，做错1次，做对率50%"), std::string::npos) << html;
        EXPECT_NE(html.find("cross.gif' border=0 alt='做错了　' id=img1>"), std::string::npos);
        EXPECT_NE(html.find("tick.gif' border=0 alt='做对了　' id=img2>"), std::string::npos);
        EXPECT_EQ(Field(StudyField::fl, c.bs), "尚未掌握");
        EXPECT_EQ(Field(StudyField::cc, c.bs), "1");
        EXPECT_EQ(Field(StudyField::dc, c.bs), "1");
    }
}

TEST_F(StudyRecordsTest, TrackFoldsAwayAttemptsAfterTheThird) {
    AddQuestion(Question("法规", "类", "第一章"));  // id 1, key "A"
    const char* times[] = {"2024-05-01 08:00:00", "2024-05-01 10:00:00", "2024-05-01 12:00:00",
                           "2024-05-01 14:00:00"};
    for (const char* t : times) AddTrack(t, "A", "1");
    const std::string app = folder.appPath();

    // With 0 as the last argument the fourth attempt moves into the Y1 block, which starts after
    // the third; with 1 the whole list is shown, without blocks but with the hint at its end.
    const std::string folded =
        papers::BuildAnswerHistoryHtml(ctx, "法规", "1", 0).value_or("<failed>");
    const auto fold = folded.find("<div class='child' id='Y1Child'>");
    ASSERT_NE(fold, std::string::npos) << folded;
    EXPECT_NE(folded.find("id='T1Child'"), std::string::npos);
    // The quotes of the script strings appear as &#39; because the script sits inside an
    // attribute.
    EXPECT_NE(folded.find("expandIt(&#39;T1&#39;);expandIt(&#39;Y1&#39;)"), std::string::npos);
    const auto fourth =
        folded.find("第004次 时间 2024-05-01 14:00:00 您的答案 A  <img src='" + app +
                    "/skin/public/tick.gif' border=0 alt='做对了　' id=img4><br>");
    EXPECT_GT(fourth, fold);
    EXPECT_LT(folded.find("第003次"), fold);
    EXPECT_NE(folded.find("<font>第004次"), std::string::npos);  // the tail in the page font
    EXPECT_EQ(folded.find("提示："), std::string::npos);
    // Searching backwards from position 0 can only match at the start, so this checks that the
    // page begins with the summary line.
    EXPECT_EQ(folded.rfind("<br><img src='" + app +
                               "/help/tkcsimg/dengpao.gif'  border='0'> "
                               "做题记录：(做对4次，做错0次，做对率100%)<br>",
                           0),
              0u);

    const std::string full =
        papers::BuildAnswerHistoryHtml(ctx, "法规", "1", 1).value_or("<failed>");
    EXPECT_EQ(full.find("Child"), std::string::npos);
    EXPECT_LT(full.find("第003次"), full.find("第004次"));
    EXPECT_EQ(full.find("<font>"), std::string::npos);
    const std::string hint = "(提示：做题记录的记录周期为2小时内只记录最后一次)";
    EXPECT_EQ(full.substr(full.size() - hint.size()), hint);

    // In the practice window the tail stays in the page's own font.
    session.practiceWindowOpen = true;
    EXPECT_EQ(
        papers::BuildAnswerHistoryHtml(ctx, "法规", "1", 0).value_or("<failed>").find("<font>"),
        std::string::npos);
}

TEST_F(StudyRecordsTest, AnswersInTheTrackAreEscaped) {
    AddQuestion(Question("法规", "类", "第一章"));
    AddTrack("2024-05-01 08:00:00", "<b onclick='x()'>B</b>", "1");
    const std::string html =
        papers::BuildAnswerHistoryHtml(ctx, "法规", "1", 1).value_or("<failed>");
    // Looks for "<b o" because the page's own <br> tags would match a shorter text.
    EXPECT_EQ(html.find("<b o"), std::string::npos);
    EXPECT_NE(html.find("&lt;b onclick=&#39;x()&#39;&gt;B&lt;/b&gt;"), std::string::npos);
    // The raw answer is compared with the key A, so the marked-up B counts as wrong.
    EXPECT_NE(html.find("cross.gif' border=0 alt='做错了　' id=img1>"), std::string::npos);
}

// The fold-out link names the question id inside a script string of its onclick attribute. The
// browser decodes the attribute before the script runs, so the id is quoted for the script;
// pictures of the program folder are named through the escaped address.
TEST_F(StudyRecordsTest, TrackFoldOutQuotesTheIdForItsScript) {
    const std::string bs = "7');location.href=('happ://ct.czsj";
    // Four attempts are the fewest that make the page fold, and without folding there would be no
    // link to check.
    for (int i = 0; i < 4; ++i)
        AddTrack("2024-05-0" + std::to_string(i + 1) + " 08:00:00", "A", bs);
    const std::string html =
        papers::BuildAnswerHistoryHtml(ctx, "法规", bs, 0).value_or("<failed>");
    // Parsing the page decodes the attributes as a browser would, so the comparison sees the
    // script that would actually run.
    platform::browser::HtmlDocument doc(html);
    std::vector<std::string> clicks;
    std::vector<std::string> pictures;
    for (platform::browser::HtmlNode* e : doc.Elements()) {
        if (e->IsElement("a")) clicks.push_back(e->AttributeOr("onclick"));
        if (e->IsElement("img")) pictures.push_back(e->AttributeOr("src"));
    }
    const std::string toggle = "expandIt(" + platform::text::JsQuoted("T" + bs) + ");expandIt(" +
                               platform::text::JsQuoted("Y" + bs) + ");return false;";
    // Both links, the one that opens the tail and the one that closes it, carry the same script:
    // it toggles the T and the Y block together.
    EXPECT_EQ(clicks, std::vector<std::string>(2, toggle));
    // Stops here when no picture was found, since front() on an empty vector is undefined.
    ASSERT_FALSE(pictures.empty());
    EXPECT_EQ(pictures.front(),
              platform::text::LocalAddress(folder.appPath() + "/help/tkcsimg/dengpao.gif"));
}

// Only the single letters T and F are mapped; other text, including an empty answer, passes
// through unchanged.
TEST_F(StudyRecordsTest, JudgeAnswersNormalise) {
    EXPECT_EQ(papers::NormalizeJudgeAnswer("T"), "A");
    EXPECT_EQ(papers::NormalizeJudgeAnswer("F"), "B");
    EXPECT_EQ(papers::NormalizeJudgeAnswer("AB"), "AB");
    EXPECT_EQ(papers::NormalizeJudgeAnswer(""), "");
}

}  // namespace
}  // namespace tavlen::testing
