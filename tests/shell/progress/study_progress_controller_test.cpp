/*
 * Checks how far a candidate has got in a subject: the share of questions answered and the share
 * of those answered right at the first attempt. Questions go into the bank and attempts into the
 * table stgjb, ComputeStudyProgress joins the two into a report, and StudyProgressPage turns a
 * report into HTML. StudyProgressWindow drives both: Form_Load shows an empty table, and the timer
 * tick or a subject button then computes the figures. The tests take these layers in turn, from
 * the rounding of one percentage up to the window's state.
 */
#include "shell/progress/study_progress_controller.h"

#include <gtest/gtest.h>

#include "papers/papers_fixture.h"
#include "shell/progress/study_progress.h"

namespace tavlen::shell {
namespace {

class StudyProgressTest : public testing::PapersTest {
  protected:
    // Returns the new id as text, the form in which an attempt names its question in the column
    // bs.
    std::string Add(const std::string& subject, const std::string& category,
                    const std::string& chapter, std::int64_t zjid, const std::string& key,
                    const std::string& kind = "单项选择题") {
        auto q = Question(subject, category, chapter, kind, zjid);
        q.key = key;
        return std::to_string(AddQuestion(q));
    }
    // The order of calls matters as well as the time rq, because records of equal time are ranked
    // by entry. The card defaults to card01.
    void Attempt(const std::string& km, const std::string& bs, const std::string& rq,
                 const std::string& da, const std::string& card = "card01") {
        ASSERT_TRUE(
            dbs.work.Execute("INSERT INTO stgjb (rq, da, bs, km, kh) VALUES (?, ?, ?, ?, ?)",
                             {rq, da, bs, km, card}));
    }
    // A function that returns a value cannot use ASSERT, so a failed computation is recorded and
    // an empty report returned. The caller's comparisons then fail without reading a missing
    // result.
    StudyProgressReport Compute(const std::string& subject) {
        auto r = ComputeStudyProgress(dbs.bank, dbs.bankMemo, dbs.work, subject);
        EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error());
        return r.ok() ? *r : StudyProgressReport{};
    }
};

TEST(PercentText, RoundsHalvesAwayFromZero) {
    // 1/32 is exactly 3.125 percent, a true half, which must become 3.13; rounding halves to even
    // would give 3.12. A whole of 0 yields 0.00 instead of a division by zero, and 1/200000 is
    // 0.0005 percent, too small to show.
    const std::tuple<std::int64_t, std::int64_t, const char*> cases[] = {
        {1, 32, "3.13"}, {2, 3, "66.67"},  {1, 3, "33.33"}, {0, 5, "0.00"},
        {5, 0, "0.00"},  {1, 1, "100.00"}, {1, 8, "12.50"}, {1, 200000, "0.00"},
    };
    for (const auto& [part, whole, text] : cases) {
        EXPECT_EQ(PercentText(part, whole), text) << part << "/" << whole;
    }
}

TEST_F(StudyProgressTest, FiguresOfTheSubjectAndEachGroup) {
    // The second chapter is added first, yet its row is expected after the first chapter's, so the
    // rows do not follow the order of insertion.
    Add("法规", "章节练习", "第二章", 2, "B");
    const std::string wrongFirst = Add("法规", "章节练习", "第一章", 1, "A");
    const std::string undone = Add("法规", "章节练习", "第一章", 1, "A");
    const std::string judged = Add("法规", "章节练习", "第一章", 1, "T", "判断题");
    const std::string otherCategory = Add("法规", "模拟试卷", "第一章", 1, "C");
    const std::string otherSubject = Add("药学", "章节练习", "第一章", 1, "A");
    // Right later, wrong first: the earliest record counts, whatever the insertion order.
    ASSERT_NO_FATAL_FAILURE(Attempt("法规", wrongFirst, "2026-01-03 09:00:00", "A", "card02"));
    ASSERT_NO_FATAL_FAILURE(Attempt("法规", wrongFirst, "2026-01-02 10:00:00", "B"));
    ASSERT_NO_FATAL_FAILURE(Attempt("法规", judged, "2026-01-01 08:00:00", "A"));
    ASSERT_NO_FATAL_FAILURE(Attempt("法规", otherCategory, "2026-01-01 08:00:00", "C"));
    ASSERT_NO_FATAL_FAILURE(Attempt("药学", otherSubject, "2026-01-01 08:00:00", "A"));
    ASSERT_NO_FATAL_FAILURE(
        Attempt("药学", undone, "2026-01-01 08:00:00", "A"));  // another subject's record

    const StudyProgressReport r = Compute("法规");
    // The subject has five questions, and three of them have a record under it: 3/5 is 60.00%. Of
    // these three the judged one and the one of the other category were right at first, the third
    // was wrong, so the rate is 2/3, or 66.67%. The rate is taken over answered questions, not
    // over all.
    EXPECT_EQ(r.overallText, "<b>(法规)&nbsp;&nbsp;做题总进度：60.00%</b>");
    EXPECT_EQ(r.firstRightText, "<b>首次做对率：66.67%</b>");
    // The last column reads answered/unanswered: 3/1 means three of the chapter's four questions
    // have an attempt.
    ASSERT_EQ(r.rows.size(), 3u);
    // Both rows of 第一章 count its four questions, of either category.
    const std::vector<std::vector<std::string>> expected = {
        {"章节练习", "第一章", "75.00%", "66.67%", "3/1"},
        {"章节练习", "第二章", "0.00%", "0.00%", "0/1"},
        {"模拟试卷", "第一章", "75.00%", "66.67%", "3/1"},
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const StudyProgressRow& row = r.rows[i];
        EXPECT_EQ((std::vector<std::string>{row.category, row.chapter, row.progress,
                                            row.firstRightRate, row.counts}),
                  expected[i])
            << i;
    }
}

// A row per category, chapter and chapter number; its figures are those of every question with
// that chapter name.
TEST_F(StudyProgressTest, AChapterRowCountsTheChapterNameAcrossCategories) {
    // Inside this test the name hides the fixture's Question function. Add() is a member of the
    // fixture and still reaches that one.
    struct Question {
        const char* category;
        const char* chapter;
        std::int64_t zjid;
        const char* firstAnswer;  // "" = never answered
    };
    // All questions get the key A, so a first answer of A is right and B is wrong. In the second
    // case the chapter name has three questions, two answered and one of them right: 66.67%,
    // 50.00% and 2/1, repeated in the row of each category.
    struct Case {
        const char* what;
        std::vector<Question> questions;
        std::vector<std::vector<std::string>> rows;  // category, chapter, progress, rate, counts
    };
    const std::vector<Case> cases = {
        {"one category",
         {{"章节练习", "第一章", 1, "A"}, {"章节练习", "第一章", 1, ""}},
         {{"章节练习", "第一章", "50.00%", "100.00%", "1/1"}}},
        {"the same chapter name in two categories",
         {{"章节练习", "第一章", 1, "A"},
          {"历年真题", "第一章", 5, "B"},
          {"历年真题", "第一章", 5, ""}},
         {{"章节练习", "第一章", "66.67%", "50.00%", "2/1"},
          {"历年真题", "第一章", "66.67%", "50.00%", "2/1"}}},
        {"one name under two chapter numbers of one category",
         {{"章节练习", "第一章", 2, ""}, {"章节练习", "第一章", 1, "A"}},
         {{"章节练习", "第一章", "50.00%", "100.00%", "1/1"},
          {"章节练习", "第一章", "50.00%", "100.00%", "1/1"}}},
        {"other chapters stay apart",
         {{"章节练习", "第一章", 1, "A"},
          {"历年真题", "第二章", 2, "A"},
          {"历年真题", "第二章", 2, "B"}},
         {{"章节练习", "第一章", "100.00%", "100.00%", "1/0"},
          {"历年真题", "第二章", "100.00%", "50.00%", "2/0"}}},
    };
    // The database is not emptied between cases. A new subject name for each, 科目1, 科目2 and so on,
    // keeps their questions and attempts apart.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string subject = "科目" + std::to_string(++n);
        for (const Question& q : c.questions) {
            const std::string id = Add(subject, q.category, q.chapter, q.zjid, "A");
            // Tests the first character, so an empty string adds no attempt.
            if (*q.firstAnswer) Attempt(subject, id, "2026-01-01 08:00:00", q.firstAnswer);
        }
        const StudyProgressReport r = Compute(subject);
        std::vector<std::vector<std::string>> rows;
        for (const StudyProgressRow& row : r.rows)
            rows.push_back(
                {row.category, row.chapter, row.progress, row.firstRightRate, row.counts});
        EXPECT_EQ(rows, c.rows);
    }
}

// The bank's side of the report is kept between reports: new answers and a changed bank both
// show in the next one.
TEST_F(StudyProgressTest, TheNextReportShowsNewAnswersAndANewQuestion) {
    // The progress runs through 0 of 2, 1 of 2 and, once a question is added, 1 of 3. Reusing
    // stale bank data would leave the last figure at 50.00%.
    const std::string first = Add("法规", "章节练习", "第一章", 1, "A");
    const std::string second = Add("法规", "章节练习", "第一章", 1, "B");
    EXPECT_EQ(Compute("法规").overallText, "<b>(法规)&nbsp;&nbsp;做题总进度：0.00%</b>");
    Attempt("法规", first, "2026-01-01 08:00:00", "A");
    EXPECT_EQ(Compute("法规").overallText, "<b>(法规)&nbsp;&nbsp;做题总进度：50.00%</b>");
    Add("法规", "章节练习", "第一章", 1, "C");
    EXPECT_EQ(Compute("法规").overallText, "<b>(法规)&nbsp;&nbsp;做题总进度：33.33%</b>");
    // A key changed in the bank counts from the next report on.
    ASSERT_TRUE(dbs.bank.Execute("UPDATE 题库表 SET 正确项 = 'A' WHERE 标识 = ?", {second}));
    // The answer A is right only by the changed key. With the old key B one of the two first
    // attempts would be wrong and the rate 50.00%.
    Attempt("法规", second, "2026-01-01 08:00:00", "A");
    EXPECT_EQ(Compute("法规").firstRightText, "<b>首次做对率：100.00%</b>");
}

// Records of one time: the one entered first is the first attempt.
TEST_F(StudyProgressTest, TheFirstRecordOfEqualTimesIsTheOneEnteredFirst) {
    // Two records share the earliest time, B entered before A. B is the key, so the rate is
    // 100.00%; taking either A as the first attempt would give 0.00%.
    const std::string id = Add("法规", "章节练习", "第一章", 1, "B");
    Attempt("法规", id, "2026-01-02 08:00:00", "A");
    Attempt("法规", id, "2026-01-01 08:00:00", "B");
    Attempt("法规", id, "2026-01-01 08:00:00", "A");
    // This record is older than the others and wrong. If ids were compared as numbers, the leading
    // zero would vanish and it would become the first attempt.
    Attempt("法规", "0" + id, "2025-01-01 08:00:00", "A");  // not this question's id
    EXPECT_EQ(Compute("法规").firstRightText, "<b>首次做对率：100.00%</b>");
}

TEST_F(StudyProgressTest, TheWindowShowsTheCountAsItGoes) {
    for (int i = 0; i < 250; ++i) Add("法规", "章节练习", "第一章", 1, "A");
    StudyProgressWindow window(dbs.bank, dbs.bankMemo, dbs.work, folder.appPath(), {"法规"},
                               "法规");
    std::vector<std::tuple<bool, std::int64_t, std::int64_t>> seen;
    // Set before Form_Load so that no call is missed. Each call copies the state at that moment,
    // because the window goes on changing it.
    window.OnProgress([&] {
        const auto& s = window.state();
        seen.emplace_back(s.progressVisible, s.progressValue, s.progressMax);
    });
    window.Form_Load();
    ASSERT_TRUE(window.Timer1_Timer().ok());
    ASSERT_GT(seen.size(), 50u);
    // The bar appears before the total is known, hence a maximum of 0 in the first call.
    EXPECT_EQ(seen.front(), std::make_tuple(true, std::int64_t{0}, std::int64_t{0}));
    // The last call but one shows the full count, and the last one hides the bar.
    EXPECT_EQ(seen[seen.size() - 2], std::make_tuple(true, std::int64_t{250}, std::int64_t{250}));
    EXPECT_FALSE(std::get<0>(seen.back()));
    // The final call is left out of the comparison; it belongs to the hidden bar, whose value need
    // not continue the count.
    for (std::size_t i = 1; i + 1 < seen.size(); ++i)
        EXPECT_LE(std::get<1>(seen[i - 1]), std::get<1>(seen[i]));
}

TEST_F(StudyProgressTest, ASubjectWithoutQuestionsHasNoFigures) {
    // An unknown subject is not an error. The overall text stays empty, while the first-right rate
    // is still written, as 0.00%.
    const StudyProgressReport r = Compute("无此科目");
    EXPECT_EQ(r.overallText, "");
    EXPECT_EQ(r.firstRightText, "<b>首次做对率：0.00%</b>");
    EXPECT_TRUE(r.rows.empty());
}

TEST_F(StudyProgressTest, EveryGroupHasItsRow) {
    // The chapter names do not sort as text in numerical order: by text 第99节 would come last, not
    // 第120节.
    for (int i = 1; i <= 120; ++i) Add("法规", "章节练习", "第" + std::to_string(i) + "节", i, "A");
    const StudyProgressReport r = Compute("法规");
    ASSERT_EQ(r.rows.size(), 120u);
    EXPECT_EQ(r.rows.back().chapter, "第120节");
}

TEST_F(StudyProgressTest, ThePageEscapesItsTexts) {
    Add("法规", "章节练习", "<b>第一章</b>", 1, "A");
    const StudyProgressReport r = Compute("法规");
    // The markup in the chapter comes from the bank and that in the second subject from the list
    // of names, so both ways into the page are covered.
    const std::string page = StudyProgressPage(folder.appPath(), {"法规", "a'b <c>"}, r);
    // The subject buttons are numbered from 0 in the order of the list.
    EXPECT_NE(page.find("happ://ct.kmjd(0)"), std::string::npos);
    EXPECT_NE(page.find("happ://ct.kmjd(1)"), std::string::npos);
    EXPECT_NE(page.find("&lt;b&gt;第一章&lt;/b&gt;"), std::string::npos);
    EXPECT_EQ(page.find("<c>"), std::string::npos);
    // Looks for the tag together with the chapter name, because the report's own texts use bold
    // tags too.
    EXPECT_EQ(page.find("<b>第一章"), std::string::npos);
    EXPECT_NE(page.find("做题总进度：0.00%"), std::string::npos);
    // Before the first computation: an empty table of the given number of rows.
    const std::string empty = StudyProgressPage(folder.appPath(), {"法规"}, {}, 15);
    std::size_t rows = 0;
    // The searched piece is expected once per table row, so counting it counts the rows.
    for (auto p = empty.find("width=25%><div"); p != std::string::npos;
         p = empty.find("width=25%><div", p + 1)) {
        ++rows;
    }
    EXPECT_EQ(rows, 15u);
}

TEST_F(StudyProgressTest, TheWindowShowsAnEmptyTableThenTheChosenSubjects) {
    Add("法规", "章节练习", "第一章", 1, "A");
    const std::string other = Add("药学", "章节练习", "第九章", 1, "A");
    ASSERT_NO_FATAL_FAILURE(Attempt("药学", other, "2026-01-01 08:00:00", "A"));
    StudyProgressWindow window(dbs.bank, dbs.bankMemo, dbs.work, folder.appPath(), {"法规", "药学"},
                               "法规");
    window.Form_Load();
    EXPECT_EQ(window.state().caption, "Tavlen系统学习进度[法规]");
    // Loading alone computes nothing. The figures appear only after the tick below, which also
    // switches the timer off.
    EXPECT_EQ(window.state().page.find("做题总进度"), std::string::npos);
    ASSERT_TRUE(window.Timer1_Timer().ok());
    EXPECT_NE(window.state().page.find("(法规)&nbsp;&nbsp;做题总进度：0.00%"), std::string::npos);
    EXPECT_FALSE(window.state().timerOn);
    // A button computes its subject at once, with no further tick. 药学 has one question and it is
    // answered, hence 100.00%.
    ASSERT_TRUE(window.kmjd(1).ok());
    EXPECT_EQ(window.state().caption, "Tavlen系统学习进度[药学]");
    EXPECT_NE(window.state().page.find("(药学)&nbsp;&nbsp;做题总进度：100.00%"), std::string::npos);
    // A button number outside the list changes nothing.
    const std::string page = window.state().page;
    // With two subjects the valid numbers are 0 and 1, so 2 is the first one past the end. A bad
    // number still returns success and keeps both page and caption.
    for (int bad : {2, -1, 1000}) {
        ASSERT_TRUE(window.kmjd(bad).ok());
        EXPECT_EQ(window.state().page, page);
        EXPECT_EQ(window.state().caption, "Tavlen系统学习进度[药学]");
    }
}

TEST_F(StudyProgressTest, ASubjectChosenBeforeTheFirstTickStays) {
    Add("法规", "章节练习", "第一章", 1, "A");
    Add("药学", "章节练习", "第九章", 1, "A");
    StudyProgressWindow window(dbs.bank, dbs.bankMemo, dbs.work, folder.appPath(), {"法规", "药学"},
                               "法规");
    window.Form_Load();
    // The button is pressed while the first tick is still pending. That tick must compute the
    // subject chosen meanwhile and not fall back to the one given at construction.
    ASSERT_TRUE(window.kmjd(1).ok());
    ASSERT_TRUE(window.Timer1_Timer().ok());
    EXPECT_EQ(window.state().caption, "Tavlen系统学习进度[药学]");
    EXPECT_NE(window.state().page.find("(药学)&nbsp;&nbsp;做题总进度"), std::string::npos);
}

}  // namespace
}  // namespace tavlen::shell
