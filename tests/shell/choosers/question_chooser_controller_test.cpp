// The question chooser's list and descriptions, the mode chooser, and the page commands that
// open dialogs, with the numbers pages send checked against what they count.
#include <gtest/gtest.h>

#include "pages/host/hyper_app.h"
#include "papers/classified_paper.h"
#include "papers/study_records.h"
#include "shell/choosers/chooser_commands.h"
#include "shell/choosers/mode_chooser_controller.h"
#include "shell/recording_dialogs.h"
#include "shell/shell_fixture.h"
#include "support/browser/headless_browser.h"
#include "support/temp_dir.h"

namespace tavlen::testing {
namespace {

// One chapter with a question of each of four kinds, since the kind decides what a description
// shows. SetUp composes and starts the paper, so every test here has a sheet numbered 1 to 4.
class QuestionChooserTest : public ShellTest {
  protected:
    void SetUp() override {
        StartServer("2026-03-01 09:00:00");
        TestQuestion single = Question("乙科", "章节练习", "第一章");
        single.stem = "单选题干";
        // The fifth option lets a test tell all saved options from the first four.
        single.options = {"甲", "乙", "丙", "丁", "戊"};
        ids.push_back(AddQuestion(single));
        TestQuestion b1 = Question("乙科", "章节练习", "第一章", "B1型题");
        b1.stem = "共用题干";
        ids.push_back(AddQuestion(b1));
        TestQuestion a3 = Question("乙科", "章节练习", "第一章", "A3型题");
        a3.stem = "病例摘要";
        ids.push_back(AddQuestion(a3));
        TestQuestion judge = Question("乙科", "章节练习", "第一章", "判断题");
        judge.stem = "判断题干";
        judge.options = {};
        ids.push_back(AddQuestion(judge));
        // The key comes first: it names the paper that Ksksaa then starts, and the count of 4
        // shows that the session holds its questions.
        session.paperKey = papers::Zjsj2(ctx, "K_乙科_章节练习_第一章_0");
        ASSERT_TRUE(papers::Ksksaa(ctx));
        ASSERT_EQ(session.QuestionArraySize(), 4);
        session.currentQuestionSubject = "乙科";  // as the render of question 1 sets it
    }
    // Looks the bank id up on the sheet, so that no test depends on a question's place on the
    // paper following the order in which it was added. An id not on the sheet gives 0, for which
    // Description returns an empty text.
    int NumberOf(std::int64_t id) {
        auto v = dbs.work.QueryValue("SELECT 题号 FROM 输入表 WHERE 标识 = ?", {std::to_string(id)})
                     .value();
        return v ? static_cast<int>(v->asInt()) : 0;
    }

    std::vector<std::int64_t> ids;
    // chooser is built from these members, so they are declared before it.
    platform::browser::HeadlessBrowser list, description;
    pages::DisplaySettings display{folder.appPath(), prompt, log};
    shell::QuestionChooser chooser{ctx, display, bank.codec(), list, description};
};

TEST_F(QuestionChooserTest, ListMarksAnsweredAndMarkedQuestions) {
    // Study records go by id, so the id of whatever stands at number 2 is read from the sheet
    // first.
    const std::string bs =
        dbs.work.QueryValue("SELECT 标识 FROM 输入表 WHERE 题号 = 2").value()->asText();
    ASSERT_TRUE(papers::SetQuestionStudyField(ctx, session.currentQuestionSubject, bs,
                                              papers::StudyField::ksda, "B"));
    ASSERT_TRUE(papers::SetQuestionStudyField(ctx, session.currentQuestionSubject, bs,
                                              papers::StudyField::biaoji, "1"));
    const std::string page = chooser.ListPage();
    // Links stop at the sheet's size: 4 appears and 5 does not.
    EXPECT_NE(page.find("happ://ct.thxx2(4)"), std::string::npos);
    EXPECT_NE(page.find("happ://ct.xtjr2(4)"), std::string::npos);
    EXPECT_EQ(page.find("happ://ct.thxx2(5)"), std::string::npos);
    // Row 2 alone is done and marked.
    const auto row2 = page.find("<th>2 </th>");
    const auto row3 = page.find("<th>3 </th>");
    ASSERT_NE(row2, std::string::npos);
    // Cutting at the header of row 3 ties both marks to row 2.
    const std::string second = page.substr(row2, row3 - row2);
    EXPECT_NE(second.find("已做"), std::string::npos);
    EXPECT_NE(second.find("icon-check.gif"), std::string::npos);
    // First and last hit at the same place means a single hit; the checks on row 2 have already
    // ruled out none at all.
    EXPECT_EQ(page.find("已做"), page.rfind("已做"));
    EXPECT_EQ(page.find("icon-check.gif"), page.rfind("icon-check.gif"));

    session.paperKey.clear();
    EXPECT_EQ(chooser.ListPage(), "");
}

TEST_F(QuestionChooserTest, DescriptionsFollowTheKindRules) {
    // A single choice shows stem and options, B1型题 only the options, A3型题 only the stem. The
    // judgement question was saved without options and gets the fixed pair 正确 and 错误.
    const std::string single = chooser.Description(NumberOf(ids[0]));
    EXPECT_NE(single.find("题型：单项选择题)"), std::string::npos);
    EXPECT_NE(single.find("单选题干<br><br>A、甲"), std::string::npos);
    EXPECT_NE(single.find("<br>E、戊"), std::string::npos);
    const std::string b1 = chooser.Description(NumberOf(ids[1]));
    EXPECT_EQ(b1.find("共用题干"), std::string::npos);
    EXPECT_NE(b1.find("<br><br>A、甲"), std::string::npos);
    EXPECT_EQ(b1.find("E、"), std::string::npos);
    const std::string a3 = chooser.Description(NumberOf(ids[2]));
    EXPECT_NE(a3.find("病例摘要"), std::string::npos);
    EXPECT_EQ(a3.find("A、"), std::string::npos);
    const std::string judge = chooser.Description(NumberOf(ids[3]));
    EXPECT_NE(judge.find("判断题干<br><br>A、正确<br>B、错误"), std::string::npos);
}

TEST_F(QuestionChooserTest, PageNumbersOutsideTheSheetAreDropped) {
    // A link reaches the chooser through the host: the URL names an object and a command with its
    // number, and the host passes it to ct, where the binding has put the chooser's commands. The
    // object is added as CT and addressed as ct.
    pages::HyperApp host{ctx.log};
    pages::Classhtml ct;
    ASSERT_TRUE(host.Init(list));
    host.AddObject("CT", ct);
    int closes = 0;
    shell::BindQuestionChooserCommands(ct, chooser, [&] { ++closes; });
    ASSERT_TRUE(chooser.Form_Load(true));
    EXPECT_TRUE(session.questionChooserOpen);

    // Numbers run from 1 to 4, so 0 and 5 are the nearest misses. A dropped number leaves
    // jumpToQuestion at 0 and does not call the close callback.
    for (const char* url : {"happ://ct.xtjr2(0)", "happ://ct.xtjr2(5)", "happ://ct.xtjr2(-1)",
                            "happ://ct.xtjr2(65535)"}) {
        host.MainIE_Sink_BeforeNavigate2(url);
        EXPECT_EQ(session.jumpToQuestion, 0) << url;
    }
    EXPECT_EQ(closes, 0);
    EXPECT_EQ(chooser.Description(5), "");
    EXPECT_EQ(chooser.Description(0), "");

    // A number within range does three things: it sets the jump, drops the open flag and calls the
    // close callback once.
    host.MainIE_Sink_BeforeNavigate2("happ://ct.xtjr2(3)");
    EXPECT_EQ(session.jumpToQuestion, 3);
    EXPECT_FALSE(session.questionChooserOpen);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(chooser.Form_Load(false));
    EXPECT_EQ(prompt.messages.back(), shell::kChooserHostFailed);
}

// frmbj, the simulated exam's chooser: its own commands and open flag; its list needs no paper.
TEST_F(QuestionChooserTest, TheExamChooserSendsItsOwnCommands) {
    shell::QuestionChooser frmbj{ctx,  display,     bank.codec(),
                                 list, description, shell::ChooserKind::Exam};
    pages::HyperApp host{ctx.log};
    pages::Classhtml ct;
    ASSERT_TRUE(host.Init(list));
    host.AddObject("CT", ct);
    int closes = 0;
    // Only frmbj's commands are bound to this ct, so the fixture's own chooser cannot answer the
    // xtjr2 link below.
    shell::BindQuestionChooserCommands(ct, frmbj, [&] { ++closes; });
    ASSERT_TRUE(frmbj.Form_Load(true));
    EXPECT_TRUE(session.examChooserOpen);
    EXPECT_FALSE(session.questionChooserOpen);
    const std::string page = frmbj.ListPage();
    EXPECT_NE(page.find("happ://ct.thxx(4)"), std::string::npos);
    EXPECT_NE(page.find("happ://ct.xtjr(4)"), std::string::npos);
    EXPECT_EQ(page.find("xtjr2"), std::string::npos);

    host.MainIE_Sink_BeforeNavigate2("happ://ct.xtjr2(2)");  // not this chooser's command
    EXPECT_EQ(session.jumpToQuestion, 0);
    host.MainIE_Sink_BeforeNavigate2("happ://ct.xtjr(5)");
    EXPECT_EQ(session.jumpToQuestion, 0);
    host.MainIE_Sink_BeforeNavigate2("happ://ct.xtjr(2)");
    EXPECT_EQ(session.jumpToQuestion, 2);
    EXPECT_FALSE(session.examChooserOpen);
    EXPECT_EQ(closes, 1);

    session.paperKey.clear();
    EXPECT_NE(frmbj.ListPage(), "");
}

TEST_F(QuestionChooserTest, DialogCommandsTakeOnlyQuestionsOfThePaper) {
    pages::HyperApp host{ctx.log};
    pages::Classhtml ct;
    ASSERT_TRUE(host.Init(list));
    host.AddObject("CT", ct);
    RecordingDialogs dialogs;
    session.subjects = {"乙科"};
    shell::BindQuestionDialogCommands(ct, ctx, dialogs);
    // Question numbers are checked against 1 to 4, but kmjd takes a zero-based place in
    // session.subjects; with one subject only 0 is valid.
    for (const char* url : {"happ://ct.getpz(0)", "happ://ct.getfk(5)", "happ://ct.xjstlx(9)",
                            "happ://ct.kmjd(1)", "happ://ct.kmjd(-1)", "happ://ct.getbj(5)"})
        host.MainIE_Sink_BeforeNavigate2(url);
    EXPECT_TRUE(dialogs.opened.empty());
    auto resume =
        dbs.work.QueryValue("SELECT 正确率 FROM 最近试卷表 WHERE 试卷名称 = ?", {session.paperKey})
            .value();
    ASSERT_TRUE(resume);
    EXPECT_EQ(resume->asText(), "1");  // a mark of question 5 would have moved it

    for (const char* url :
         {"happ://ct.getpz(1)", "happ://ct.getfk(4)", "happ://ct.jhstlx(2)", "happ://ct.kmjd(0)"})
        host.MainIE_Sink_BeforeNavigate2(url);
    EXPECT_EQ(dialogs.opened, (std::vector<std::string>{"pz1", "fk4", "xj2", "jd0"}));
    // The mark is stored under the question's id, which comes from the session, so the id must be
    // set before getbj.
    session.SetQuestionId(2, std::to_string(ids[1]));  // as the render of question 2 does
    host.MainIE_Sink_BeforeNavigate2("happ://ct.getbj(2)");
    EXPECT_EQ(papers::GetQuestionStudyField(ctx, session.currentQuestionSubject,
                                            session.QuestionId(2), papers::StudyField::biaoji),
              "1");
}

TEST(FrmselectTest, ButtonsSetTheModeAndTheLoadEmptiesIt) {
    papers::TestSession session;
    // A mode is set beforehand so that the load has something to empty.
    session.studyMode = papers::StudyMode::BankTest;
    TempDir app;
    platform::log::Log log(app.file("log.txt"));
    shell::Frmselect frm(session, {app.path().string(), "", log});
    frm.Form_Load();
    EXPECT_EQ(session.studyMode, papers::StudyMode::None);
    EXPECT_FALSE(frm.Command1_Click(4));
    EXPECT_EQ(session.studyMode, papers::StudyMode::None);
    // Listed in button order, so the index of a button is its index here.
    const papers::StudyMode modes[] = {papers::StudyMode::BankTest, papers::StudyMode::BankPractice,
                                       papers::StudyMode::SimulatedExam,
                                       papers::StudyMode::AdvancedReview};
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(frm.Command1_Click(i));
        EXPECT_EQ(session.studyMode, modes[i]);
    }
}

}  // namespace
}  // namespace tavlen::testing
