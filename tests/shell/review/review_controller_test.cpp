/*
 * Runs the FrmfzA3 controller against the fixture's core and a headless browser, checking window
 * state, session, database and pages together. Tests that need a question start the paper before
 * Open, since the activation inside Open is what writes the first page. Clicks in that page travel
 * as navigations through the browser's hook to the window's host, while buttons and keys call the
 * controller or its poller directly. Returning or unloading ends that route and lets the main
 * window take over again.
 */
#include "shell/review/review_controller.h"

#include <memory>

#include "pages/page_element_contract.h"
#include "pages/pages_fixture.h"

namespace tavlen::testing {
namespace {

// The advanced-review window's controller over the core as the program builds it, with its
// page in a headless browser whose commands reach the window's own page host.
class FrmfzA3Test : public PagesTest {
  protected:
    // The review window counts as the active one from the start; the keypad test switches to Main
    // before it expects the main keypad to act.
    FrmfzA3Test() {
        txttma.SetAppPath(folder.appPath());
        active = pages::ActiveWindow::Review;
    }
    // A paper of n single-choice questions, started as the main window's launcher does.
    void StartPaper(int n) {
        // Question n of the paper has its database id in ids[n - 1]. B is the right answer to all
        // of them.
        for (int i = 1; i <= n; ++i)
            ids.push_back(Add(Question("单项选择题", "题" + std::to_string(i), "B")));
        ASSERT_NO_FATAL_FAILURE(StartChapterPaper());
        // Marks the view as out of date, so that the first activation renders the current
        // question.
        session.paperViewCurrent = false;
    }
    std::unique_ptr<shell::FrmfzA3> Open() {
        auto w = std::make_unique<shell::FrmfzA3>(
            root, pump, txttma, "V2.91",
            shell::ReviewWindowServices{.unloadNoticePopup = [] {},
                                        .candidateInfo = [] {},
                                        .calculator = [] {},
                                        .questionChooser = [this] { ++choosers; },
                                        .paperChooser = [] {},
                                        .displayDialog = [] {},
                                        .note = [this](int n) { notes.push_back(n); },
                                        .inFront = [] { return true; },
                                        .close = [this] { ++closes; }});
        // Installed before loading, so that commands from the first page already find the host. It
        // holds a plain pointer into the window, so the browser must not navigate after the window
        // is destroyed.
        txttma.SetNavigationHook([host = &w->host()](const std::string& url) {
            host->MainIE_Sink_BeforeNavigate2(url);
        });
        w->Form_Load();
        w->Form_Activate();
        return w;
    }
    std::string Field(int n, papers::StudyField f) {
        return papers::GetQuestionStudyField(ctx, "药学专业知识一",
                                             std::to_string(ids[static_cast<size_t>(n - 1)]), f);
    }
    std::string ResumePoint() {
        auto v = dbs.work
                     .QueryValue("select 正确率 from 最近试卷表 where 试卷名称 = ?",
                                 {session.recentPaperKey})
                     .value();
        return v ? v->asText() : "<none>";
    }

    platform::browser::HeadlessBrowser txttma;
    std::vector<std::int64_t> ids;
    std::vector<int> notes;
    int choosers = 0, closes = 0;
};

TEST_F(FrmfzA3Test, OpensOnTheQuestionOfTheMainWindowWithItsPanels) {
    StartPaper(3);
    auto w = Open();
    EXPECT_EQ(w->state().caption,
              "Tavlen系统V2."
              "91（高级复习）（每次显示一题，可对试题进行星级、精华认定或显示试题自动细分）");
    EXPECT_TRUE(session.reviewWindowOpen);
    EXPECT_TRUE(session.paperViewCurrent);
    // Option A of question 1 exists only if the page was really written, which the session flags
    // alone would not prove.
    EXPECT_NE(txttma.document().FindById("ID_1_A@1"), nullptr);
    EXPECT_EQ(w->common().state().status, "题型:单项选择题，共 3 题，当前总进度:第 1/3 题");
    EXPECT_EQ(w->common().state().subject, "药学专业知识一");
    EXPECT_EQ(w->state().masteryClass, "从未做过");
    EXPECT_TRUE(w->state().panelsVisible);
    EXPECT_FALSE(w->state().topHandInVisible);
}

TEST_F(FrmfzA3Test, RatingWithoutARecordAndOnlyTheCandidatesClicksWrite) {
    StartPaper(2);
    // Starts with no rating at all. The window then shows one star and not essential, and the
    // checks below prove that displaying these defaults stores nothing.
    ASSERT_TRUE(dbs.work.Execute("delete from xjjhb").ok());
    const std::string resume = ResumePoint();
    auto w = Open();
    EXPECT_EQ(w->state().stars, 1);
    EXPECT_FALSE(w->state().essential);
    EXPECT_EQ(ResumePoint(), resume);
    EXPECT_TRUE(Rows("select xj from xjjhb where xj is not null and xj <> 1").empty());
    EXPECT_TRUE(Rows("select jh from xjjhb where jh = 1").empty());
    EXPECT_TRUE(w->starClicksArmed());
    EXPECT_TRUE(w->essentialClicksArmed());
    w->xj_Click(4);
    w->XPRadioButton1_Click();
    EXPECT_EQ(Field(1, papers::StudyField::xj), "4");
    EXPECT_EQ(Field(1, papers::StudyField::jh), "1");
    // A question with a record shows it and becomes the resume point.
    w->xyt();
    // Gives question 2 a different rating, so the four stars seen after going back must have been
    // read from question 1's record.
    w->xj_Click(3);
    w->SmartNetXpButton11_Click();
    EXPECT_EQ(w->state().stars, 4);
    EXPECT_TRUE(w->state().essential);
    EXPECT_EQ(ResumePoint(), "1");
    // Showing the rating disarms the clicks until the page is written.
    w->dqbs(1);
    EXPECT_FALSE(w->starClicksArmed());
    // The first click after dqbs is swallowed but arms the stars again: the stored value stays 4
    // here, and the second click writes 5.
    w->xj_Click(5);
    EXPECT_EQ(Field(1, papers::StudyField::xj), "4");
    w->xj_Click(5);
    EXPECT_EQ(Field(1, papers::StudyField::xj), "5");
}

TEST_F(FrmfzA3Test, StarLevelsAsStored) {
    StartPaper(1);
    struct Case {
        const char* xj;
        // Values 1 to 5 are meant to show as they are, as 3 and 5 do; outside them, 0 shows one
        // star and 7 shows two.
        int stars;
    } cases[] = {{"0", 1}, {"3", 3}, {"5", 5}, {"7", 2}};
    auto w = Open();
    // The raw updates in the loop change nothing unless the question has a row in xjjhb, so this
    // goes through the program's own setter first.
    ASSERT_TRUE(papers::SetQuestionStudyField(ctx, "药学专业知识一", std::to_string(ids[0]),
                                              papers::StudyField::jh, "0")
                    .ok());
    for (const Case& c : cases) {
        ASSERT_TRUE(
            dbs.work.Execute("update xjjhb set xj = ? where bs = ?", {c.xj, std::to_string(ids[0])})
                .ok());
        w->dqbs(1);
        EXPECT_EQ(w->state().stars, c.stars) << c.xj;
        w->xj_Click(2);  // the candidate's click after the render (armed again below)
        w->xj_Click(2);
    }
}

TEST_F(FrmfzA3Test, MasteryMarkerFollowsTheClassAndTheAnswerRecords) {
    StartPaper(1);
    auto w = Open();
    struct Case {
        const char* fl;
        bool records;
        const char* marker;
    } cases[] = {{"重点掌握", false, "重点掌握"},
                 {"从未做过", false, "从未做过"},
                 {"从未做过", true, "已经做过"},
                 {"", true, "已经做过"},
                 {"别的", true, "已经做过"}};
    // Inserted answer records stay for the following cases, so the two cases without records must
    // come first. With records, 从未做过, an empty class and an unknown one all show as 已经做过.
    for (const Case& c : cases) {
        if (c.records) {
            ASSERT_TRUE(
                dbs.work
                    .Execute("insert into stgjb (kh, km, bs, da, rq) values (?, ?, ?, ?, ?)",
                             {session.cardNumber, "药学专业知识一", std::to_string(ids[0]), "B",
                              "2026-01-01 08:00:00"})
                    .ok());
        }
        ASSERT_TRUE(dbs.work
                        .Execute("update xjjhb set fl = ? where bs = ?",
                                 {std::string(c.fl), std::to_string(ids[0])})
                        .ok());
        w->stflxs();
        EXPECT_EQ(w->state().masteryClass, c.marker) << c.fl;
    }
    w->MasteryButton_Click("已经做过");
    EXPECT_EQ(prompt.messages.back(), "试题自动分类：已经做过（做对率等于100%）");
}

TEST_F(FrmfzA3Test, NavigationStopsAtTheLastQuestion) {
    StartPaper(2);
    auto w = Open();
    // Going back from the first question leaves the number at 1.
    w->SmartNetXpButton11_Click();
    EXPECT_EQ(session.questionNumberText, "1");
    w->SmartNetXpButton12_Click();
    EXPECT_EQ(session.questionNumberText, "2");
    // A refused step must not render the page again, so the count is taken before it and compared
    // after.
    const int written = txttma.pagesWritten();
    w->SmartNetXpButton12_Click();
    EXPECT_EQ(prompt.messages.back(), shell::kReviewLastQuestion);
    EXPECT_EQ(session.questionNumberText, "2");
    EXPECT_EQ(txttma.pagesWritten(), written);
    // A choice of the question chooser arrives at the next activation.
    w->SmartNetXpButton3_Click();
    EXPECT_EQ(choosers, 1);
    // Stands for the chooser's result: it leaves a number in the session, and the window acts on
    // it when activated. The 7 further down exceeds the two questions and brings the message
    // instead.
    session.jumpToQuestion = 1;
    w->Form_Activate();
    EXPECT_EQ(session.questionNumberText, "1");
    session.jumpToQuestion = 7;
    w->Form_Activate();
    EXPECT_EQ(prompt.messages.back(), shell::kReviewJumpBeyond);
}

TEST_F(FrmfzA3Test, PanelsToggleAndTheTopHandInShowsOnlyWhileHidden) {
    auto w = Open();
    w->cmdgnmb_Click();
    EXPECT_FALSE(w->state().panelsVisible);
    EXPECT_TRUE(w->state().topHandInVisible);
    w->cmdgnmb_Click();
    EXPECT_TRUE(w->state().panelsVisible);
    EXPECT_FALSE(w->state().topHandInVisible);
    w->cmdgnmb_Click();
    // The left edge only brings the panels back. Unlike the panel button, it leaves the top
    // hand-in button visible.
    w->LeftEdge();
    EXPECT_TRUE(w->state().panelsVisible);
    EXPECT_TRUE(w->state().topHandInVisible);
}

TEST_F(FrmfzA3Test, WithoutAPaperTheButtonsDoNothing) {
    auto w = Open();
    // Open has already activated the window, yet without a paper there was nothing to render and
    // the browser stays on its blank page.
    EXPECT_EQ(txttma.pagesWritten(), 0);
    EXPECT_EQ(txttma.url(), "about:blank");
    w->SmartNetXpButton12_Click();
    w->SmartNetXpButton3_Click();
    w->cmdxsda_Click();
    w->cmdczsj_Click();
    w->cmdstpz_Click();
    EXPECT_TRUE(prompt.messages.empty());
    EXPECT_EQ(choosers, 0);
    EXPECT_TRUE(notes.empty());
    EXPECT_EQ(txttma.pagesWritten(), 0);
}

TEST_F(FrmfzA3Test, AnswerInThePageIsStoredAndTheMarkerMoves) {
    StartServer("2026-03-01 12:00:00");
    StartPaper(2);
    auto w = Open();
    // The click takes the whole path from page element through navigation hook and host, and must
    // reach both the answer sheet and the study record. The mastery marker follows without a call
    // of stflxs.
    ASSERT_TRUE(txttma.Click("ID_1_B@1"));
    EXPECT_EQ(Sheet(1), "B");
    EXPECT_EQ(StudyAnswer(ids[0]), "B");
    EXPECT_EQ(w->state().masteryClass, "已经做过");
    // Showing the question again records nothing more.
    const auto track = Track(ids[0]);
    w->cxa(1);
    EXPECT_EQ(Track(ids[0]), track);
}

TEST_F(FrmfzA3Test, RedoClearsTheAnswersAndShowsTheFirstQuestion) {
    StartPaper(2);
    auto w = Open();
    ASSERT_TRUE(txttma.Click("ID_1_B@1"));
    // Moves to question 2 so that the return to question 1 after the redo can be seen.
    w->xyt();
    // The answers are used in order: the first click is declined and keeps the B, the second is
    // accepted and clears it.
    prompt.yesNoAnswers = {false, true};
    w->cmdczsj_Click();
    EXPECT_EQ(Sheet(1), "B");
    w->cmdczsj_Click();
    EXPECT_EQ(prompt.messages.back(), shell::kReviewRedoQuestion);
    EXPECT_EQ(StudyAnswer(ids[0]), "");
    EXPECT_EQ(session.questionNumberText, "1");
    EXPECT_TRUE(session.paperViewCurrent);
    EXPECT_TRUE(session.TestRunning());
}

TEST_F(FrmfzA3Test, ReturnAndCloseGiveTheKeypadBackAndRenderInTheMainWindow) {
    StartPaper(2);
    auto w = Open();
    w->xyt();
    // Baseline for the main window's browser: returning must render there exactly once, and on
    // question 2, where the review window stood.
    const int mainPages = brw2.pagesWritten();
    w->Command1_Click(4);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(session.reviewWindowOpen);
    EXPECT_FALSE(session.paperViewCurrent);
    EXPECT_EQ(brw2.pagesWritten(), mainPages + 1);
    EXPECT_EQ(session.mainQuestionNumber, 2);
    EXPECT_TRUE(session.TestRunning());
    // The page's commands no longer reach the window.
    (void)w->host().MainIE_Sink_BeforeNavigate2("happ://ct.getabfz(3)");
    EXPECT_NE(Sheet(2), "C");
    // The return has already closed the window, so unloading again must not call the close service
    // a second time.
    w->Form_Unload();
    EXPECT_EQ(closes, 1);
}

// The window's own keypad: an option, the next and previous questions and the mark, while the
// window is open; the main window's keypad waits meanwhile and acts again once it closes.
TEST_F(FrmfzA3Test, KeypadTwinAnswersMovesAndMarksWhileTheWindowIsOpen) {
    StartServer("2026-03-01 12:00:00");
    StartPaper(3);
    session.keypadOption = true;
    session.testPanelActive = true;
    auto w = Open();
    // Releases the key after each press, so that one press is never taken for a key still held
    // down, and reports whether the press was acted on.
    auto press = [](pages::KeyboardPoller& poller, char32_t key) {
        const bool acted = poller.KeyDown({key, true}, false);
        poller.KeyUp({key, true});
        return acted;
    };
    EXPECT_FALSE(press(root.mainPoller(), U'+'));
    // Traced through the keys: 8 answers B on question 1, + moves to question 2, 1 marks it, and -
    // goes back to question 1, whose mark label is off because the mark belongs to question 2.
    EXPECT_TRUE(press(w->poller(), U'8'));
    EXPECT_EQ(Sheet(1), "B");
    EXPECT_TRUE(press(w->poller(), U'+'));
    EXPECT_EQ(session.questionNumberText, "2");
    EXPECT_TRUE(press(w->poller(), U'1'));
    EXPECT_EQ(Field(2, papers::StudyField::biaoji), "1");
    EXPECT_TRUE(w->common().state().marked);
    EXPECT_EQ(w->page().ownNumber(), 2);
    EXPECT_TRUE(press(w->poller(), U'-'));
    EXPECT_EQ(session.questionNumberText, "1");
    EXPECT_FALSE(w->common().state().marked);
    // Typing into a text field of the page is text.
    EXPECT_FALSE(w->poller().KeyDown({U'9', true}, true));

    w->Form_Unload();
    EXPECT_FALSE(press(w->poller(), U'+'));
    EXPECT_EQ(session.questionNumberText, "1");
    // The main keypad acts only with its own window in front, so closing the review window is
    // followed by this switch.
    active = pages::ActiveWindow::Main;
    EXPECT_TRUE(press(root.mainPoller(), U'+'));
}

}  // namespace
}  // namespace tavlen::testing
