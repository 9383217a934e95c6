#include "pages/capture/answer_capture.h"

#include <fstream>
#include <iterator>
#include <tuple>

#include "common/remote_sql/server_date.h"
#include "pages/capture/attach_page_commands.h"
#include "pages_fixture.h"

namespace tavlen::testing {
namespace {

const std::string kSubject = "药学专业知识一";

class AnswerCaptureTest : public PagesTest {
  protected:
    void SetUp() override { StartServer("2026-03-01 09:00:00"); }

    void Store(std::int64_t id, const std::string& answer) {
        EXPECT_TRUE(papers::SetQuestionStudyField(ctx, kSubject, std::to_string(id),
                                                  papers::StudyField::ksda, answer)
                        .ok());
    }
    std::int64_t AddCompound(const std::string& kind, const std::vector<std::string>& subKinds) {
        auto id = Add(Question(kind, "共用题干", "", {}));
        for (const std::string& k : subKinds) {
            auto sub =
                k == "简答题" ? Question(k, "问", std::nullopt, {"参考"}) : Question(k, "问", "A");
            bank.AddSub(id, sub);
        }
        return id;
    }
    static std::string Commas(int n) { return std::string(static_cast<size_t>(n), ','); }

    // Another window's page with its own command objects bound to the capture.
    struct Window {
        explicit Window(pages::AnswerCapture& capture) {
            EXPECT_TRUE(pages::AttachPageCommands(host, page, ct, txta, capture));
        }
        void Send(const std::string& command) {
            host.MainIE_Sink_BeforeNavigate2("happ://" + command);
        }
        platform::browser::HeadlessBrowser page;
        platform::log::Log log;  // stderr
        pages::HyperApp host{log};
        pages::Classhtml ct;
        pages::HAFormHandler txta{host};
    };

    // Questions placed on the practice page at the given numbers (ids, kinds and sheet rows).
    void PlaceOnPracticePage(const std::vector<std::tuple<int, std::int64_t, std::string>>& items) {
        session.SizeQuestionArrays(7);
        for (const auto& [n, id, kind] : items) {
            session.SetQuestionId(n, std::to_string(id));
            session.SetQuestionKind(n, kind);
            EXPECT_TRUE(dbs.work
                            .Execute("insert into 输入表 (题号, 卷号, 标识) values (?, ?, ?)",
                                     {n, session.paperKey, std::to_string(id)})
                            .ok());
        }
    }
};

// A chapter paper, question 1 rendered, option B clicked: the page sends ct.getb(1) and the
// answer lands in the answer sheet, the study field, the track and the page's track element.
TEST_F(AnswerCaptureTest, ChapterPaperOptionClickIsRecordedEverywhere) {
    auto id = Add(Question("单项选择题", "阿司匹林的主要作用是", "B"));
    Add(Question("单项选择题", "第二题", "A"));
    StartChapterPaper();
    ASSERT_EQ(NumberOf(id), 1);
    EXPECT_EQ(Text("stgj"), "");

    ASSERT_TRUE(brw2.Click("ID_1_B@1"));
    EXPECT_EQ(navigations, std::vector<std::string>{"happ://ct.getb(1)"});
    EXPECT_EQ(Sheet(1), "B");
    EXPECT_EQ(StudyAnswer(id), "B");
    EXPECT_EQ(Track(id), std::vector<std::string>{"B"});
    EXPECT_EQ(Text("ksda"), "B");
    EXPECT_NE(Text("stgj").find("您的答案 B"), std::string::npos) << Text("stgj");
    EXPECT_NE(brw2.Attribute("img2", "src").value_or("").find("tick.gif"), std::string::npos);
    auto resume =
        dbs.work.QueryValue("select 正确率 from 最近试卷表 where 试卷名称 = ?", {session.paperKey})
            .value();
    ASSERT_TRUE(resume);
    EXPECT_EQ(resume->asText(), "1");
}

TEST_F(AnswerCaptureTest, MultipleChoiceTogglesAndSorts) {
    auto stored = Add(Question("多项选择题", "多选一", "ABC"));
    auto fresh = Add(Question("多项选择题", "多选二", "AC"));
    Store(stored, "AC");
    StartChapterPaper();
    brw2.Click("ID_1_B@1");
    EXPECT_EQ(Sheet(1), "ABC");
    brw2.Click("ID_1_B@1");
    EXPECT_EQ(Sheet(1), "AC");
    EXPECT_EQ(StudyAnswer(stored), "AC");

    Show(2);
    brw2.Click("ID_1_C@2");
    EXPECT_EQ(StudyAnswer(fresh), "C");
    brw2.Click("ID_1_A@2");
    EXPECT_EQ(StudyAnswer(fresh), "AC");
    EXPECT_EQ(Text("ksda"), "AC");
}

TEST_F(AnswerCaptureTest, SingleAndJudgeQuestions) {
    auto single = Add(Question("单项选择题", "单选", "C"));
    auto judge = Add(Question("判断题", "判断", "F"));
    Store(single, "A");
    StartChapterPaper();
    brw2.Click("ID_1_C@" + std::to_string(NumberOf(single)));
    EXPECT_EQ(StudyAnswer(single), "C");
    int n = NumberOf(judge);
    Show(n);
    brw2.Click("ID_1_B@" + std::to_string(n));
    EXPECT_EQ(StudyAnswer(judge), "B");
    EXPECT_EQ(Sheet(n), "B");
}

TEST_F(AnswerCaptureTest, CompoundSubQuestionsMergeIntoTheList) {
    auto first = AddCompound("A3型题", {"单项选择题", "单项选择题", "多项选择题"});
    auto second = AddCompound("A4型题", {"单项选择题", "单项选择题", "多项选择题"});
    auto third = AddCompound("案例分析题", {"单项选择题", "单项选择题"});
    Store(third, "B");
    StartChapterPaper();
    int n1 = NumberOf(first), n2 = NumberOf(second), n3 = NumberOf(third);

    Show(n1);
    brw2.Click("ID_2_A@" + std::to_string(n1));
    EXPECT_EQ(StudyAnswer(first), "," + std::string("A") + Commas(13));
    EXPECT_EQ(Text("ksdaID_2"), "A");

    Show(n2);
    brw2.Click("ID_3_B@" + std::to_string(n2));
    EXPECT_EQ(StudyAnswer(second), ",,B" + Commas(12));
    brw2.Click("ID_3_D@" + std::to_string(n2));
    EXPECT_EQ(StudyAnswer(second), ",,BD" + Commas(12));

    Show(n3);  // "B" without a comma is the answer of sub-question 1
    brw2.Click("ID_2_A@" + std::to_string(n3));
    EXPECT_EQ(StudyAnswer(third), "B,A" + Commas(13));
    EXPECT_EQ(Sheet(n3), "B,A" + Commas(13));
}

TEST_F(AnswerCaptureTest, AnswersBeyondTheFifteenthSubQuestionAreKept) {
    std::vector<std::string> kinds(17, "单项选择题");
    auto id = AddCompound("A3型题", kinds);
    StartChapterPaper();
    brw2.Click("ID_17_B@1");
    std::string stored = StudyAnswer(id);
    EXPECT_EQ(stored, Commas(16) + "B");
    brw2.Click("ID_2_C@1");
    EXPECT_EQ(StudyAnswer(id), ",C" + Commas(15) + "B");
}

TEST_F(AnswerCaptureTest, SubQuestionOfAnotherKindAddsNoLetter) {
    auto id = AddCompound("A3型题", {"判断题", "单项选择题"});
    Store(id, "C,");
    StartChapterPaper();
    brw2.Click("ID_1_A@1");
    EXPECT_EQ(StudyAnswer(id), "C,");
}

// The keypad on a question of an objective kind outside the groups: its page has no
// descriptor, no letter is merged and the stored answer stays, on the main and review pages.
TEST_F(AnswerCaptureTest, KeypadOnAKindOutsideTheGroupsKeepsTheStoredAnswer) {
    bank.AddKind(90, "配伍选择题", "客观题", 90);
    auto id = Add(Question("配伍选择题", "配伍", "B"));
    Store(id, "AB");
    StartChapterPaper();
    capture.Geta(1);  // key 7 on question 1
    EXPECT_EQ(StudyAnswer(id), "AB");
    EXPECT_EQ(Sheet(1), "AB");

    Window review(capture);
    capture.SetPages({&brw2, &review.page, nullptr});
    review.page.WritePage("<span id='ksda'></span>");
    capture.Getabfz(3);
    EXPECT_EQ(StudyAnswer(id), "AB");
    EXPECT_EQ(Sheet(1), "AB");
}

TEST_F(AnswerCaptureTest, B1DropDowns) {
    auto id = AddCompound("B1型题", {"单项选择题", "单项选择题", "单项选择题"});
    StartChapterPaper();
    ASSERT_TRUE(brw2.Choose("selectAge1", "C"));
    EXPECT_EQ(navigations.back(), "happ://ct.getcombo(1)");
    EXPECT_EQ(StudyAnswer(id), "C" + Commas(12));
    EXPECT_EQ(Text("ksdaID_1"), "C");
    ASSERT_TRUE(brw2.Choose("selectAge2", "A"));
    EXPECT_EQ(StudyAnswer(id), "C,A" + Commas(11));
    ASSERT_TRUE(brw2.Choose("selectAge1", ""));  // "答案" empties its element
    EXPECT_EQ(StudyAnswer(id), ",A" + Commas(11));
    EXPECT_EQ(Sheet(1), ",A" + Commas(11));
    EXPECT_TRUE(Track(id).empty());  // drop-downs add no track row
}

// The click never waits on the server for the time: the track row takes the estimate of the
// last reading (a stalled server held each click for the whole request timeout before).
TEST_F(AnswerCaptureTest, AStalledServerDoesNotSlowTheClickAndTheTrackRowIsWritten) {
    auto id = Add(Question("单项选择题", "阿司匹林的主要作用是", "B"));
    StartChapterPaper();
    ASSERT_TRUE(
        server->SetFailure("lmnet/tvsoftmdb/remotesql1.asp", StandinServer::Failure::Stall, 30)
            .ok());
    clock.Advance(90'000);
    serverClock.tick();  // the background reading goes out and hangs
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(brw2.Click("ID_1_B@1"));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
    EXPECT_EQ(Sheet(1), "B");
    const auto rows = Rows("select rq, da from stgjb where bs = ?", {std::to_string(id)});
    ASSERT_EQ(rows.size(), 1u);
    // The estimate: 90 s and the page's own waits after the reading of 09:00:00.
    EXPECT_EQ(rows[0][0].asText(), common::GetServerDate(serverClock));
    EXPECT_GE(rows[0][0].asText(), "2026-03-01 09:01:30");
    EXPECT_EQ(rows[0][1].asText(), "B");
}

TEST_F(AnswerCaptureTest, TypedAnswersAreStoredUnchanged) {
    auto id = Add(Question("简答题", "简述", std::nullopt, {"参考"}));
    StartChapterPaper();
    const std::string typed = "it's, a\nline <b>";
    ASSERT_TRUE(brw2.Type("ID_1", typed));
    ASSERT_TRUE(brw2.Click("save1"));
    EXPECT_EQ(navigations.back(), "happ://txta.Getjd(1)");
    EXPECT_EQ(Sheet(1), typed);
    EXPECT_EQ(StudyAnswer(id), typed);
    EXPECT_EQ(Track(id), std::vector<std::string>{typed});
    EXPECT_EQ(Text("zwqk"), "主观题");
    EXPECT_EQ(Text("ksda"), typed);

    SetServerTime("2026-03-01 12:00:00");
    ASSERT_TRUE(brw2.Type("ID_1", ""));
    ASSERT_TRUE(brw2.Click("save1"));
    EXPECT_EQ(Sheet(1), "");
    EXPECT_EQ(StudyAnswer(id), "");
    EXPECT_EQ(Text("ksda"), typed);  // the page's spans stay as they were
    EXPECT_EQ(Track(id), (std::vector<std::string>{typed, ""}));
}

TEST_F(AnswerCaptureTest, TypedGroupAnswerReplacesTheList) {
    auto id = AddCompound("A3型题", {"单项选择题", "简答题"});
    Store(id, "A,");
    StartChapterPaper();
    ASSERT_TRUE(brw2.Type("ID_1_2", "整组的回答"));
    ASSERT_TRUE(brw2.Click("save1_2"));
    EXPECT_EQ(navigations,
              (std::vector<std::string>{"happ://txta.ztxh(2)", "happ://txta.Getjd_zt(1)"}));
    EXPECT_EQ(txta.PendingGroupItem, 2);
    EXPECT_EQ(Sheet(1), "整组的回答");
    EXPECT_EQ(StudyAnswer(id), "整组的回答");
    EXPECT_EQ(Track(id), std::vector<std::string>{"整组的回答"});
    EXPECT_EQ(session.currentAnswer, "A,");  // the group answer leaves it

    // The next start of the paper seeds the sheet from the study field: the text comes back.
    EXPECT_TRUE(papers::Ksksaa(ctx).ok());
    EXPECT_EQ(Sheet(1), "整组的回答");
    EXPECT_EQ(brw2.ElementValue("ID_1_2"), "整组的回答");
}

TEST_F(AnswerCaptureTest, AfterClearedAnswersTheFirstClickReplacesTheMark) {
    auto id = Add(Question("多项选择题", "多选", "B"));
    Store(id, "AC");
    StartChapterPaper();
    EXPECT_TRUE(dbs.work.Execute("update 输入表 set 正确项 = '未做'").ok());
    Store(id, "");
    Show(1);
    brw2.Click("ID_1_B@1");
    EXPECT_EQ(Sheet(1), "B");
}

TEST_F(AnswerCaptureTest, KeypadMembersSkipFailuresPageMembersStop) {
    auto id = Add(Question("单项选择题", "单选", "A"));
    auto b1 = AddCompound("B1型题", {"单项选择题"});
    StartChapterPaper();
    brw2.Navigate("about:blank");  // no descriptor on the page
    capture.Gete(1);
    EXPECT_EQ(StudyAnswer(id), "E");  // the study field of the question on screen
    EXPECT_EQ(Sheet(1), "E");         // and its row of the answer sheet
    capture.getcombo(1);
    EXPECT_EQ(StudyAnswer(b1), "");
    EXPECT_TRUE(Track(b1).empty());
}

// A simple question's option command names its question: the one on screen is answered
// without asking the page; another number is answered as its descriptor on the page says, and
// without a descriptor the question on screen is.
TEST_F(AnswerCaptureTest, MainOptionsAnswerTheQuestionTheirDescriptorNames) {
    Add(Question("单项选择题", "第一题", "A"));
    Add(Question("单项选择题", "第二题", "B"));
    StartChapterPaper();
    ASSERT_EQ(session.questionNumberText, "1");
    brw2.Navigate("about:blank");
    capture.Getb(1);
    EXPECT_EQ(Sheet(1), "B");
    capture.Getc(2);  // no descriptor of question 2: the question on screen
    EXPECT_EQ(Sheet(1), "C");
    EXPECT_EQ(Sheet(2), "");
    brw2.WritePage("<div style='display:none' id=txzt_z2>,,,2</div>");
    capture.Getd(2);
    EXPECT_EQ(Sheet(2), "D");
    EXPECT_EQ(Sheet(1), "C");
}

// The practice page's members, on a page that carries the practice ids.
TEST_F(AnswerCaptureTest, PracticeMembersUseThePendingQuestionNumber) {
    auto compound = AddCompound("A3型题", {"单项选择题", "单项选择题"});
    auto multiple = Add(Question("多项选择题", "多选", "AC"));
    StartChapterPaper();
    PlaceOnPracticePage({{7, compound, "A3型题"}, {5, multiple, "多项选择题"}});
    Window practice(capture);
    capture.SetPages({&brw2, nullptr, &practice.page});
    active = pages::ActiveWindow::Practice;
    practice.page.WritePage(
        "<div id='txzt_7_2' style='display:none'>2,2,单项选择题,7</div>"
        "<span id='ksdaID_5_5'>CA</span><span id='stgj" +
        std::to_string(compound) +
        "'></span>"
        "<select id='selectAge7_1'><option value=''>答案</option><option value='B' selected>B"
        "</option></select><div id='txzt_7_1' style='display:none'>1,2,单项选择题,7</div>");

    practice.Send("ct.getth(7)");
    practice.Send("ct.geta2(2)");
    EXPECT_FALSE(practice.ct.PendingQuestionNumber.has_value());
    EXPECT_EQ(StudyAnswer(compound), ",A" + Commas(13));
    EXPECT_EQ(Track(compound), std::vector<std::string>{",A" + Commas(13)});
    EXPECT_EQ(Sheet(7), ",A" + Commas(13));
    EXPECT_NE(
        practice.page.ElementText("stgj" + std::to_string(compound)).value_or("").find("您的答案"),
        std::string::npos);
    EXPECT_TRUE(session.studyPeriod.open());

    practice.Send("ct.getth(7)");
    practice.Send("ct.getcombo2(1)");
    EXPECT_EQ(practice.ct.PendingQuestionNumber, 7);  // a drop-down leaves it
    EXPECT_EQ(StudyAnswer(compound), "B,A" + Commas(13));

    practice.Send("ct.getth(5)");
    practice.Send("ct.getc2(5)");
    EXPECT_EQ(StudyAnswer(multiple), "AC");  // the span read "CA"

    practice.Send("ct.geta2(2)");  // no getth before it
    EXPECT_EQ(StudyAnswer(compound), "B,A" + Commas(13));
}

// The review window's members, on a page that carries the review ids: an option of a simple
// question (with the mastery marker), a sub-question option (no track row), a drop-down, the
// typed answer and the group answer read from field "IDAA_1" of form 0.
TEST_F(AnswerCaptureTest, ReviewPageMembers) {
    auto single = Add(Question("单项选择题", "单选", "C"));
    auto compound = AddCompound("A3型题", {"单项选择题", "多项选择题"});
    auto essay = Add(Question("简答题", "简述", std::nullopt, {"参考"}));
    StartChapterPaper();
    Window review(capture);
    capture.SetPages({&brw2, &review.page, nullptr});
    int marked = 0;
    capture.SetReviewMarker([&marked] { ++marked; });
    active = pages::ActiveWindow::Review;

    int n = NumberOf(single);
    Show(n);  // the question on screen
    review.page.WritePage("<div id='txzt_z" + std::to_string(n) + "' style='display:none'>,,," +
                          std::to_string(n) +
                          "</div><span id='ksda'></span><span id='stgj'></span>");
    review.Send("ct.getabfz(3)");
    EXPECT_EQ(Sheet(n), "C");
    EXPECT_EQ(StudyAnswer(single), "C");
    EXPECT_EQ(Track(single), std::vector<std::string>{"C"});
    EXPECT_EQ(marked, 1);
    EXPECT_NE(review.page.ElementText("stgj").value_or("").find("您的答案 C"), std::string::npos);

    n = NumberOf(compound);
    Show(n);
    const std::string num = std::to_string(n);
    review.page.WritePage("<div id='txzt2'>2,2,多项选择题," + num +
                          "</div><div id='txzt1'>1,2,单项选择题," + num +
                          "</div><select id='selectAge1'><option value='B' selected>B</option>"
                          "</select><span id='ksdaID_1'></span>");
    review.Send("ct.getziti_xh(2)");
    review.Send("ct.getziti(4)");
    review.Send("ct.getziti(1)");
    EXPECT_EQ(StudyAnswer(compound), ",AD" + Commas(13));
    EXPECT_EQ(Sheet(n), ",AD" + Commas(13));
    EXPECT_TRUE(Track(compound).empty());  // sub-question options add no track row
    EXPECT_EQ(marked, 1);
    review.Send("ct.getcombo_fz(1)");
    EXPECT_EQ(StudyAnswer(compound), "B,AD" + Commas(13));
    EXPECT_EQ(review.page.ElementText("ksdaID_1"), "B");

    review.Send("txta.ztxh(5)");  // not used by the review page's group form
    review.page.WritePage("<form method=POST action='happ://txta.Getjd_zt_A3(" + num +
                          ")'><textarea name='IDAA_1'>整组, 回答</textarea></form>");
    review.Send("txta.Getjd_zt_A3(" + num + ")");
    EXPECT_EQ(Sheet(n), "整组, 回答");
    EXPECT_EQ(StudyAnswer(compound), "整组, 回答");
    EXPECT_EQ(Track(compound), std::vector<std::string>{"整组, 回答"});

    n = NumberOf(essay);
    Show(n);
    review.page.WritePage(
        "<textarea name='ID_" + std::to_string(n) +
        "'>复习页的回答</textarea><span id='ksda'></span><span id='zwqk'></span>");
    review.Send("txta.Getjd_fz(" + std::to_string(n) + ")");
    EXPECT_EQ(StudyAnswer(essay), "复习页的回答");
    EXPECT_EQ(session.currentAnswer, "复习页的回答");
    EXPECT_EQ(review.page.ElementText("ksda"), "复习页的回答");
    EXPECT_EQ(review.page.ElementText("zwqk"), "主观题");
}

// The simulated exam's own controls: option buttons merge into CurrentAnswer, check boxes store
// their letters and leave it; no track is shown while that window is in front.
TEST_F(AnswerCaptureTest, SimulatedExamMembers) {
    auto multiple = Add(Question("多项选择题", "多选", "AC"));
    StartChapterPaper();
    active = pages::ActiveWindow::SimulatedExam;
    capture.Getabfz_fz(3);
    capture.Getabfz_fz(1);
    EXPECT_EQ(Sheet(1), "AC");
    EXPECT_EQ(session.currentAnswer, "AC");
    capture.fzGetA(1, "DB,B");
    EXPECT_EQ(Sheet(1), "BD");
    EXPECT_EQ(StudyAnswer(multiple), "BD");
    EXPECT_EQ(session.trackedAnswer, "BD");
    EXPECT_EQ(session.currentAnswer, "AC");
    EXPECT_EQ(Track(multiple), std::vector<std::string>{"BD"});  // attempts close together merge
    EXPECT_EQ(Text("stgj"), "");
}

// The practice page's typed answers: the single answer box and the group box named by the
// item that ct.ztxhlx left.
TEST_F(AnswerCaptureTest, PracticeTypedAnswers) {
    auto essay = Add(Question("简答题", "简述", std::nullopt, {"参考"}));
    auto compound = AddCompound("A3型题", {"单项选择题", "简答题"});
    StartChapterPaper();
    PlaceOnPracticePage({{6, essay, "简答题"}, {7, compound, "A3型题"}});
    Window practice(capture);
    capture.SetPages({&brw2, nullptr, &practice.page});
    active = pages::ActiveWindow::Practice;
    practice.page.WritePage(
        "<textarea name='ID_JD_6'>练习的回答</textarea><span id='zwqk_6'></span>"
        "<span id='ksdaID_6_6'></span><textarea name='ID_7_2'>组的回答</textarea>");

    practice.Send("ct.Getjd_tklx(6)");
    EXPECT_EQ(Sheet(6), "练习的回答");
    EXPECT_EQ(StudyAnswer(essay), "练习的回答");
    EXPECT_EQ(Track(essay), std::vector<std::string>{"练习的回答"});
    EXPECT_EQ(practice.page.ElementText("zwqk_6"), "主观题");
    EXPECT_EQ(practice.page.ElementText("ksdaID_6_6"), "练习的回答");

    practice.Send("ct.ztxhlx(2)");
    practice.Send("ct.Getjd_zt_tklx(7)");
    EXPECT_EQ(Sheet(7), "组的回答");
    EXPECT_EQ(StudyAnswer(compound), "组的回答");
    EXPECT_EQ(Track(compound), std::vector<std::string>{"组的回答"});
    EXPECT_EQ(session.currentAnswer, "练习的回答");  // the group answer leaves it
}

TEST_F(AnswerCaptureTest, TrackIsShownOnlyOnThePageOfTheActiveWindow) {
    auto id = Add(Question("单项选择题", "单选", "A"));
    StartChapterPaper();
    active = pages::ActiveWindow::SimulatedExam;
    brw2.Click("ID_1_A@1");
    EXPECT_EQ(Track(id), std::vector<std::string>{"A"});
    EXPECT_EQ(Text("stgj"), "");
    active = pages::ActiveWindow::Main;
    EXPECT_TRUE(capture.ShowQuestionTrack(kSubject, std::to_string(id)).ok());
    EXPECT_NE(Text("stgj").find("您的答案 A"), std::string::npos);
}

// A page without the track element still stores the answer; the missing element is logged.
TEST_F(AnswerCaptureTest, APageWithoutTheTrackElementIsLogged) {
    auto id = Add(Question("单项选择题", "单选", "A"));
    StartChapterPaper();
    brw2.WritePage(
        "<input type=radio id='ID_1_A@1' name=ID_1 value='A' "
        "onclick=\"location.href='happ://ct.geta(1)';\">"
        "<div style='display:none' id=txzt_z1>,,,1</div>");
    ASSERT_TRUE(brw2.Click("ID_1_A@1"));
    EXPECT_EQ(Sheet(1), "A");
    EXPECT_EQ(Track(id), std::vector<std::string>{"A"});
    std::ifstream in(folder.appPath() + "/" + platform::log::kLogFileName);
    const std::string logged((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(logged.find("the page has no element stgj"), std::string::npos) << logged;
    EXPECT_TRUE(prompt.messages.empty());
}

TEST_F(AnswerCaptureTest, DisplayCommandsFromThePage) {
    Add(Question("单项选择题", "单选", "A"));
    StartChapterPaper();
    brw2.SimulateNavigation("happ://ct.ct2");
    EXPECT_TRUE(options.autoShow);
    EXPECT_TRUE(brw2.Displayed("ksda"));
    brw2.SimulateNavigation("happ://ct.ct");
    EXPECT_TRUE(options.manualShow);
    EXPECT_FALSE(brw2.Displayed("ksda"));
}

}  // namespace
}  // namespace tavlen::testing
