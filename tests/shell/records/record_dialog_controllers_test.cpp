// The record dialogs: the recent-paper list and its clearing and download buttons, the rating
// dialog's loading guards, the note's length limit, the answer popup and the candidate popup.
#include <gtest/gtest.h>

#include <cstdio>

#include "common/remote_sql/server_sql_setup.h"
#include "pages/pages_fixture.h"
#include "papers/study_records.h"
#include "shell/records/answer_popup_controller.h"
#include "shell/records/candidate_info_controller.h"
#include "shell/records/note_controller.h"
#include "shell/records/rating_controller.h"
#include "shell/records/recent_papers_controller.h"

namespace tavlen::testing {
namespace {

constexpr const char* kSubject = "药学专业知识一";

// Counts how often the progress display is shown and hidden, so that a test can tell whether it
// was left standing. The values in between are ignored.
class CountingProgress : public online::SyncProgress {
  public:
    void Show(int) override { ++shown; }
    void SetValue(int) override {}
    void Hide() override { ++hidden; }
    int shown = 0, hidden = 0;
};

class RecordDialogsTest : public PagesTest {
  protected:
    // The argument reached goes into 正确率, which the dialog reads as the question to resume at: the
    // default 3 comes back as resumeQuestion 3.
    void AddRecent(const std::string& key, const std::string& openedAt,
                   const std::string& reached = "3") {
        ASSERT_TRUE(dbs.work
                        .Execute("INSERT INTO 最近试卷表 (首次做卷日期, 试卷名称, 正确率, 成绩) "
                                 "VALUES (?, ?, ?, '20')",
                                 {openedAt, key, reached})
                        .ok());
    }
    // A study record with every field set, not flagged for upload.
    void AddRecord(const std::string& bs, const std::string& km, const std::string& kh) {
        // The column zw is left out on purpose. Tests count rows with zw = '1' to see whether an
        // action flagged a record for upload.
        ASSERT_TRUE(dbs.work
                        .Execute("INSERT INTO xjjhb (bs, km, kh, xj, jh, biaoji, bj, ksda) "
                                 "VALUES (?, ?, ?, 4, 1, '1', '笔记', 'B')",
                                 {bs, km, kh})
                        .ok());
        ASSERT_TRUE(dbs.work
                        .Execute("INSERT INTO stgjb (rq, da, bs, km, kh) VALUES "
                                 "('2013-01-01 08:00:00', 'B', ?, ?, ?)",
                                 {bs, km, kh})
                        .ok());
    }
    std::string Field(const std::string& column, const std::string& bs, const std::string& km,
                      const std::string& kh) {
        auto v =
            dbs.work
                .QueryValue("SELECT " + column + " FROM xjjhb WHERE bs = ? AND km = ? AND kh = ?",
                            {bs, km, kh})
                .value();
        return v ? v->asText() : "<none>";
    }
    // The hand-in object is dereferenced here, so the fixture's root must provide one.
    std::unique_ptr<shell::Frmzjsj> Dialog(const std::string& subject = kSubject) {
        return std::make_unique<shell::Frmzjsj>(ctx, *root.handIn(), root.serverWorkSql(), progress,
                                                list, subject);
    }

    // The dialog writes its list page into this browser, and the number of pages written tells
    // whether it did.
    platform::browser::HeadlessBrowser list;
    CountingProgress progress;
};

// Of 108 recent papers two are derived ones, which must go. The remaining 106 are more than the
// list shows.
TEST_F(RecordDialogsTest, TheListDropsDerivedPapersAndShowsTheNewestHundred) {
    ASSERT_NO_FATAL_FAILURE(AddRecent("综合试卷_(智能组卷)甲1_错题试卷", "2013-05-01 09:00:00"));
    ASSERT_NO_FATAL_FAILURE(AddRecent("综合试卷_(智能组卷)甲1_未做试题", "2013-05-01 09:00:00"));
    ASSERT_NO_FATAL_FAILURE(AddRecent("知识点试卷_(关键字-<b>)甲2", "2013-05-02 09:00:00"));
    // One paper per minute from 08:00 on: number 65 gets 09:05 and number 104 gets 09:44. A higher
    // number is therefore always newer, and all of them are older than the papers above.
    for (int i = 0; i < 105; ++i) {
        char at[32];
        std::snprintf(at, sizeof at, "2013-04-01 %02d:%02d:00", 8 + i / 60, i % 60);
        ASSERT_NO_FATAL_FAILURE(AddRecent("星级试卷_(3星)甲" + std::to_string(i), at));
    }
    auto dialog = Dialog();
    ASSERT_TRUE(dialog->Form_Load(true));
    EXPECT_EQ(list.pagesWritten(), 1);
    // The derived papers are deleted from the table itself, not merely skipped in the list.
    EXPECT_EQ(Count("SELECT count(*) FROM 最近试卷表 WHERE 试卷名称 LIKE '%错题试卷' OR "
                    "试卷名称 LIKE '%未做试题'"),
              0);
    const std::string page = dialog->ListPage();
    // Entries are numbered from 1, so a full list ends at 100.
    EXPECT_NE(page.find("happ://ct.zjsj(100)"), std::string::npos);
    EXPECT_EQ(page.find("happ://ct.zjsj(101)"), std::string::npos);
    // The newest first; a typed keyword in a name is shown as text.
    EXPECT_LT(page.find("关键字-&lt;b&gt;"), page.find("(3星)"));
    // One keyword paper and 105 star papers make 106, and a hundred fit, so 甲0 to 甲5 drop out. The
    // closing bracket and the cell's end in the searched text keep 甲5 from matching 甲50.
    EXPECT_EQ(page.find(")甲5</td>"), std::string::npos);  // the six oldest are left off
    EXPECT_NE(page.find(")甲6</td>"), std::string::npos);
    EXPECT_EQ(page.find("<b>"), std::string::npos);
    EXPECT_EQ(page.find("错题试卷"), std::string::npos);

    // Entry 1 is the newest paper. The key handed to the session is the stored name with its raw
    // brackets, not the escaped text of the page.
    dialog->zjsj(1);
    EXPECT_EQ(session.paperKey, "知识点试卷_(关键字-<b>)甲2");
    EXPECT_EQ(session.resumeQuestion, 3);
    EXPECT_FALSE(dialog->state().open);
}

TEST_F(RecordDialogsTest, TheListStaysEmptyWithoutItsPageHost) {
    auto dialog = Dialog();
    // Without a page host the load reports failure, tells the user and writes no page.
    EXPECT_FALSE(dialog->Form_Load(false));
    EXPECT_EQ(prompt.messages, (std::vector<std::string>{"Error: Unable to initialize HyperApp"}));
    EXPECT_EQ(list.pagesWritten(), 0);
}

// One clearing button with its closing message and what each of three records should look like
// afterwards. The records differ from the cleared one only in subject or card, so a change that
// reaches too far shows up.
struct ClearCase {
    shell::RecentPaperButton button;
    std::string done;
    // After the change: the record of the subject, of another subject and of another card.
    std::string own, otherSubject, otherCard;
    std::int64_t ownTrack;  // track rows of the subject and card left
};

TEST_F(RecordDialogsTest, EachClearingButtonChangesOnlyWhatItSays) {
    using B = shell::RecentPaperButton;
    // Joins the five fields into one string, such as 4/1/1/笔记/B for stars, essential, mark, note
    // and answer. In SQL a single null would make the whole string null, so the records are stored
    // with every field set.
    const std::string fields = "xj || '/' || jh || '/' || biaoji || '/' || bj || '/' || ksda";
    const ClearCase cases[] = {
        {B::ClearAnswers, "清除所有最近做过试卷中的考生答案完成！", "4/1/1/笔记/", "4/1/1/笔记/B",
         "4/1/1/笔记/B", 1},
        {B::ClearMarks, "清除所有最近做过试卷中的考生标记完成！", "4/1/0/笔记/B", "4/1/1/笔记/B",
         "4/1/1/笔记/B", 1},
        {B::ClearNotes, "清除所有最近做过试卷中的考生批注完成！", "4/1/1//B", "4/1/1/笔记/B",
         "4/1/1/笔记/B", 1},
        {B::ClearStars, "清除所有最近做过试卷中的星级认定完成！", "1/1/1/笔记/B", "4/1/1/笔记/B",
         "4/1/1/笔记/B", 1},
        {B::ClearEssentials, "清除所有最近做过试卷中的精华认定完成！", "4/0/1/笔记/B",
         "4/1/1/笔记/B", "4/1/1/笔记/B", 1},
        {B::ClearSubject, "当前科目做题记录已清除完成！", "<none>", "4/1/1/笔记/B", "4/1/1/笔记/B",
         0},
        {B::ClearAllSubjects, "全部科目做题记录已清除完成！", "<none>", "<none>", "4/1/1/笔记/B",
         0},
    };
    for (const ClearCase& c : cases) {
        SCOPED_TRACE(shell::RecentPaperButtonCaption(c.button));
        // All cases share one database, so each starts from empty tables.
        ASSERT_TRUE(
            dbs.work.Exec("DELETE FROM xjjhb; DELETE FROM stgjb; DELETE FROM 最近试卷表").ok());
        ASSERT_NO_FATAL_FAILURE(AddRecord("7", kSubject, "card01"));
        ASSERT_NO_FATAL_FAILURE(AddRecord("7", "其他科目", "card01"));
        ASSERT_NO_FATAL_FAILURE(AddRecord("7", kSubject, "card02"));
        // A paper of another subject, reached at question 9. It shows whether a button resets
        // papers beyond the current subject.
        ASSERT_NO_FATAL_FAILURE(AddRecent("星级试卷_(3星)其他科目1", "2013-05-01 09:00:00", "9"));
        auto dialog = Dialog();
        // No changes nothing.
        prompt.yesNoAnswers = {false};
        // This click uses up the single No. The same button is pressed again below and then goes
        // through.
        dialog->Click(c.button);
        EXPECT_EQ(Field(fields, "7", kSubject, "card01"), "4/1/1/笔记/B");
        // Drops what the declined click left, so the count of two below belongs to the confirmed
        // click alone.
        prompt.messages.clear();
        dialog->Click(c.button);
        ASSERT_EQ(prompt.messages.size(), 2u);
        EXPECT_EQ(prompt.messages[1], c.done);
        EXPECT_EQ(Field(fields, "7", kSubject, "card01"), c.own);
        EXPECT_EQ(Field(fields, "7", "其他科目", "card01"), c.otherSubject);
        EXPECT_EQ(Field(fields, "7", kSubject, "card02"), c.otherCard);
        // Clearing the answers empties the field in the record but leaves the track of attempts.
        // Only the two subject buttons delete that as well.
        EXPECT_EQ(Count("SELECT count(*) FROM stgjb WHERE km = ? AND kh = 'card01'", {kSubject}),
                  c.ownTrack);
        // Clearing the answers restarts every recent paper, also of other subjects.
        EXPECT_EQ(Count("SELECT 正确率 FROM 最近试卷表"), c.button == B::ClearAnswers ? 1 : 9);
        EXPECT_EQ(Count("SELECT count(*) FROM xjjhb WHERE zw = '1'"), 0);  // nothing to upload
        // The clearing buttons leave the dialog open, unlike the deletion of the recent papers.
        EXPECT_TRUE(dialog->state().open);
    }
}

TEST_F(RecordDialogsTest, DeletingTheRecentPapersClosesTheDialog) {
    ASSERT_NO_FATAL_FAILURE(AddRecent("星级试卷_(3星)甲1", "2013-05-01 09:00:00"));
    auto dialog = Dialog();
    // The list would have nothing left to show, so after the closing message the dialog ends
    // itself.
    dialog->Click(shell::RecentPaperButton::DeleteRecentPapers);
    EXPECT_EQ(Count("SELECT count(*) FROM 最近试卷表"), 0);
    EXPECT_EQ(prompt.messages.back(), "删除完毕！点击确定退出！");
    EXPECT_FALSE(dialog->state().open);
}

TEST_F(RecordDialogsTest, AFailedDownloadIsReportedAsFailedAndMayBeTriedAgain) {
    StartServer("2013-06-01 08:00:00");
    // The server's address is known only once it runs, so the edition is copied, given that
    // address and the SQL access configured anew before the dialog is made.
    common::EditionProfile e = folder.edition();
    e.MainServerUrl = server->baseUrl();
    common::remote::ConfigureServerWorkSql(root.serverWorkSql(), e);
    ASSERT_TRUE(server
                    ->Insert("stgjb", {{"rq", "2013-04-01 11:00:00"},
                                       {"da", "C"},
                                       {"bs", "501"},
                                       {"km", kSubject},
                                       {"xlh", "DOTHER"},
                                       {"kh", "card01"}})
                    .ok());
    auto dialog = Dialog();
    // Every request is refused. The failure must produce only the failure message, store nothing
    // and leave the button enabled for another try.
    ASSERT_TRUE(server->SetFailure("*", StandinServer::Failure::Refuse).ok());
    dialog->Click(shell::RecentPaperButton::Download);
    EXPECT_EQ(prompt.messages, (std::vector<std::string>{shell::kDownloadFailedMessage}));
    EXPECT_TRUE(dialog->state().downloadEnabled);
    EXPECT_EQ(Count("SELECT count(*) FROM stgjb"), 0);

    ASSERT_TRUE(server->ClearFailures().ok());
    prompt.messages.clear();
    // The same dialog is used again, which shows that the failed attempt left it usable. After
    // success the button is disabled.
    dialog->Click(shell::RecentPaperButton::Download);
    EXPECT_EQ(prompt.messages, (std::vector<std::string>{shell::kDownloadDoneMessage}));
    EXPECT_FALSE(dialog->state().downloadEnabled);
    EXPECT_EQ(Count("SELECT count(*) FROM stgjb WHERE bs = '501' AND kh = 'card01'"), 1);
    // Covers both attempts: each showing of the progress display was matched by a hiding, also
    // when the download failed.
    EXPECT_EQ(progress.shown, progress.hidden);
}

// Adds a paper of three questions whose recent entry stands at question 1, so that a test can see
// the resume point move.
class RatingAndNoteTest : public RecordDialogsTest {
  protected:
    // The paper must be started first: the ids are read from its sheet, and the recent entry is
    // stored under its key.
    void SetUp() override {
        for (int i = 0; i < 3; ++i) ids.push_back(Add(Question("单项选择题", "题干", "A")));
        ASSERT_NO_FATAL_FAILURE(StartChapterPaper());
        session.currentQuestionSubject = kSubject;
        session.recentPaperKey = session.paperKey;
        // As the renders of the questions leave them.
        for (int n = 1; n <= 3; ++n)
            session.SetQuestionId(n,
                                  dbs.work.QueryValue("SELECT 标识 FROM 输入表 WHERE 题号 = ?", {n})
                                      .value()
                                      ->asText());
        ASSERT_NO_FATAL_FAILURE(AddRecent(session.paperKey, "2013-05-01 09:00:00", "1"));
    }
    // Goes by the number in the paper. The vector ids holds the bank ids in the order they were
    // added, which need not be the paper's order.
    std::string Bs(int n) { return session.QuestionId(n); }
    std::string Resume() {
        auto v =
            dbs.work
                .QueryValue("SELECT 正确率 FROM 最近试卷表 WHERE 试卷名称 = ?", {session.paperKey})
                .value();
        return v ? v->asText() : "<none>";
    }
    std::vector<std::int64_t> ids;
};

// Setting a button from code raises the same click event as the candidate's hand. The dialog has
// to tell the two apart, or merely opening it would store a rating and flag it for upload.
TEST_F(RatingAndNoteTest, TheTicksOfTheRatingsOwnLoadingAreNotStored) {
    ASSERT_TRUE(dbs.work
                    .Execute("INSERT INTO xjjhb (bs, km, kh, xj, jh) VALUES (?, ?, 'card01', 3, 1)",
                             {Bs(2), kSubject})
                    .ok());
    shell::Frmxjrd rating(ctx);
    rating.dqbs(2);
    EXPECT_EQ(rating.state().star, 3);
    EXPECT_EQ(rating.state().essential, 1);
    EXPECT_EQ(Resume(), "2");  // the resume point moves to the rated question
    // The view ticks what the load chose: nothing is written, nothing flagged for upload.
    rating.xj_Click(3);
    // Repeats the loaded value, 1 being ticked, just as the view does after the load.
    rating.Essential_Click(true);
    EXPECT_EQ(Count("SELECT count(*) FROM xjjhb WHERE zw = '1' AND bs = ?", {Bs(2)}), 0);
    // The candidate's ticks are stored.
    rating.xj_Click(5);
    // These values differ from the loaded ones, 5 against 3 and off against on, so both must reach
    // the record.
    rating.Essential_Click(false);

    EXPECT_EQ(Field("xj", Bs(2), kSubject, "card01"), "5");
    EXPECT_EQ(Field("jh", Bs(2), kSubject, "card01"), "0");
    EXPECT_TRUE(prompt.messages.empty());
}

// The opposite case: the load selects no star, so no echo will come. A guard that waited for one
// would swallow the candidate's first click.
TEST_F(RatingAndNoteTest, WithoutATickFromTheLoadTheFirstTickCounts) {
    // Question 2 without a record yet, question 3 with a stored level that no button shows.
    ASSERT_TRUE(dbs.work
                    .Execute("INSERT INTO xjjhb (bs, km, kh, xj, jh) VALUES (?, ?, 'card01', 0, 0)",
                             {Bs(3), kSubject})
                    .ok());
    // A new dialog for each question, since the state left by one load must not carry over to the
    // next.
    for (int n : {2, 3}) {
        SCOPED_TRACE(n);
        shell::Frmxjrd rating(ctx);
        rating.dqbs(n);
        EXPECT_EQ(rating.state().star, 0);
        rating.xj_Click(2);
        EXPECT_EQ(Field("xj", Bs(n), kSubject, "card01"), "2");
    }
    // Each load moved the resume point, and question 3 was the last.
    EXPECT_EQ(Resume(), "3");
}

TEST_F(RatingAndNoteTest, ANoteKeepsTwoHundredCharactersAndIsStoredOnlyWhenConfirmed) {
    shell::Frmpz note(ctx);
    note.pztha(kSubject, Bs(2), 2);
    EXPECT_EQ(note.state().label1, "请输入或修改本试题(第2题)的批注：");
    std::string typed;
    // The character takes three bytes in UTF-8, so 250 of them are 750 bytes. The limit counts
    // characters: 200 are kept, which is 600 bytes, and the cut falls between two characters.
    for (int i = 0; i < 250; ++i) typed += "批";
    EXPECT_EQ(note.SetText(typed).size(), 200u * 3);
    // Set to true so that the reset on confirming can be seen below.
    session.paperViewCurrent = true;
    // Cancelling writes no record at all, not even an empty one.
    note.Command2_Click();
    EXPECT_EQ(Field("bj", Bs(2), kSubject, "card01"), "<none>");

    // Confirming stores the text set before, closes the dialog and marks the paper view as out of
    // date.
    note.Command1_Click();
    EXPECT_FALSE(note.state().open);
    EXPECT_FALSE(session.paperViewCurrent);
    EXPECT_EQ(Field("bj", Bs(2), kSubject, "card01"), typed.substr(0, 600));
    // A second dialog reads the note back from the record, not from the first one's memory.
    shell::Frmpz again(ctx);
    again.pztha(kSubject, Bs(2), 2);
    EXPECT_EQ(again.state().txtpz, typed.substr(0, 600));
}

// The popup's text for each mix of explanation and page, where an empty explanation or page 0
// means there is none.
struct PopupCase {
    std::string explanation;
    int page;
    std::string expected;  // the text after the id
};

TEST_F(RecordDialogsTest, TheAnswerPopupShowsExplanationPageAndTrackOnce) {
    const std::string tail = "当前试卷：章节一";
    // The label of the explanation and the page part each appear only with a value. The three
    // spaces separate the two, so they are expected only when both are present.
    const PopupCase cases[] = {
        {"因为如此", 12, "』<br>答案解释：因为如此   教材页码：第 12 页<br><br>" + tail},
        {"", 12, "』<br>教材页码：第 12 页<br><br>" + tail},
        {"因为如此", 0, "』<br>答案解释：因为如此<br><br>" + tail},
        {"", 0, "』<br><br>" + tail},
    };
    for (const PopupCase& c : cases) {
        TestQuestion q = Question("单项选择题", "题干", "A");
        q.explanation = c.explanation;
        q.page = c.page;
        const auto id = Add(q);
        // The popup takes its question from the session, so these fields must be set before it is
        // made.
        session.questionId = std::to_string(id);
        session.questionKind = "单项选择题";
        session.paperName = "章节一";
        shell::Frmdajs popup(ctx, bank.codec());
        EXPECT_EQ(popup.Text(),
                  "『参考答案：A』『Tavlen系统：card01 题号：" + std::to_string(id) + c.expected);
    }
    ASSERT_TRUE(
        papers::RecordAnswerAt(ctx, kSubject, session.questionId, "C", "2013-05-01 10:00:00").ok());
    platform::browser::HeadlessBrowser page;
    // The session still points at the last question of the loop, which now has a recorded answer.
    // Its year must show up in the page.
    shell::Frmdajs popup(ctx, bank.codec());
    popup.Form_Load(page, display.Look(), "");
    const std::string html = platform::browser::HtmlDocument::InnerHtml(page.document().root());
    EXPECT_NE(html.find("参考答案：A"), std::string::npos);
    EXPECT_NE(html.find("2013"), std::string::npos);
    // Equal first and last positions mean that the line with the paper's name is not printed
    // twice.
    EXPECT_EQ(html.find(tail), html.rfind(tail));
}

TEST_F(RecordDialogsTest, TheCandidatePopupShowsTheSubjectAndToday) {
    session.questionSubject = kSubject;
    const auto state = shell::FrmksxxLoad(ctx);
    EXPECT_EQ(state.label2[0], "Test");
    EXPECT_EQ(state.label2[3], kSubject);
    // The date changes daily, so only its length is checked: ten characters, as in 2013-05-01.
    EXPECT_EQ(state.label2[4].size(), 10u);
    EXPECT_EQ(state.label2[5], "0001");
}

}  // namespace
}  // namespace tavlen::testing
