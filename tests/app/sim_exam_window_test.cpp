// The simulated-exam window on screen (offscreen platform): a choice and true/false paper
// answered with the option buttons, the check boxes and the typed box, the answers found on the
// answer sheet, and drawing a stored answer into the controls recording nothing.
#include "app/simexam/sim_exam_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "app/support/app_fixture.h"
#include "app/support/qt_wait.h"
#include "papers/classified_paper.h"
#include "papers/test_run.h"
#include "shell/review/exam_window_common.h"

namespace tavlen::testing {
namespace {

// Sets up a running four-question paper and operates the exam window through its controls. The
// helpers read the database directly, so a test compares what was stored with what is drawn.
class SimExamGuiTest : public AppTest {
  protected:
    void SetUp() override {
        StartServer("2026-03-01 09:00:00");
        AttachFakeWindows();
        windows.active = pages::ActiveWindow::SimulatedExam;
        session.subjects = {"药学专业知识一"};
        // One question of each kind, so that moving through the paper makes the window swap option
        // buttons, check boxes and the typed box. The order fixes the question numbers used in the
        // test, 1 to 4.
        Add("单项选择题", "单选题干", "B", {"甲", "乙", "丙", "丁"});
        Add("多项选择题", "多选题干", "ACE", {"甲", "乙", "丙", "丁", "戊"});
        Add("判断题", "判断题干", "T", {});
        Add("名词解释", "名词题干", "", {"参考"});
        // The questions have to be in the bank before the key is made from the chapter, and the
        // key has to be set before the test is started.
        session.paperKey = frmMain::Zjsj2(ctx, "K_药学专业知识一_章节练习_第一章_1");
        ASSERT_FALSE(session.paperKey.empty());
        ASSERT_TRUE(frmMain::Ksksaa(ctx).ok());
    }
    void Add(const std::string& kind, const std::string& stem, const std::string& key,
             std::vector<std::optional<std::string>> options) {
        TestQuestion q{.kind = kind};
        q.stem = stem;
        q.key = key;
        q.options = std::move(options);
        AddQuestion(q);
    }
    // The "<no row>" text keeps a missing sheet row apart from a row whose answer is empty.
    std::string Sheet(int n) {
        auto v = root->databases().work.QueryValue("SELECT 正确项 FROM 输入表 WHERE 题号 = ?", {n});
        return v ? v->asText() : "<no row>";
    }
    // The resume point of the paper: the question last answered.
    std::string ResumePoint() {
        auto v = root->databases().work.QueryValue(
            "SELECT 正确率 FROM 最近试卷表 WHERE 试卷名称 = ?", {session.paperKey});
        return v ? v->asText() : "<no row>";
    }
    // Used to compare counts before and after a step; -1 stands for no value and cannot be a real
    // count.
    std::int64_t Tracks() {
        auto v = root->databases().work.QueryValue("SELECT count(*) FROM stgjb");
        return v ? v->asInt() : -1;
    }
    template <typename T>
    T* Child(const char* name) {
        return window.findChild<T*>(QString::fromUtf8(name));
    }
    void Click(const char* name) {
        auto* b = Child<QAbstractButton>(name);
        ASSERT_NE(b, nullptr) << name;
        ASSERT_TRUE(b->isVisible() && b->isEnabled()) << name;
        // Clicks 6 pixels from the left edge at half height, where the indicator of a radio button
        // or check box sits. The middle of a wide control can lie beyond its short label, where Qt
        // ignores the click.
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
    }
    // Runs the steps once the window is shown modally, then closes it with "返回".
    void WhileShown(const std::function<void()>& steps) {
        // Show() blocks while the window is modal, so the steps run from a timer inside its event
        // loop.
        bool ran = false;
        QTimer starter;
        QObject::connect(&starter, &QTimer::timeout, [&] {
            // Once the activation has shown the question.
            if (ran || !window.isVisible() || QApplication::activeModalWidget() != &window ||
                !session.paperViewCurrent)
                return;
            // Set before the steps, because they process events and must not be started a second
            // time.
            ran = true;
            starter.stop();
            steps();
            // The steps may have closed the window themselves, as a hand-in does, and then there
            // is no button left to click.
            if (window.isVisible()) Click("XPbutton3");
        });
        starter.start(50);
        window.Show();
        // Fails the test if the window closed before the steps were ever run; their checks would
        // otherwise be skipped silently.
        EXPECT_TRUE(ran);
    }

    // Built from the base fixture's core before SetUp runs, and destroyed before the base class's
    // members.
    app::SimExamWindow window{core, {}};
};

// Answers all four questions, walks back and forth over them, then hands the paper in. Drawing a
// stored answer sets the same controls a user clicks, so the walk must leave the sheet, the tracks
// and the resume point as they were.
TEST_F(SimExamGuiTest, AnsweredWithTheNativeControlsAndNothingRecordedByDrawing) {
    WhileShown([&] {
        EXPECT_EQ(Child<QLabel>("tsxx(2)")->text().toStdString(),
                  "题型:单项选择题，共 1 题，当前总进度:第 1/4 题");
        EXPECT_FALSE(Child<QCheckBox>("checkaa")->isVisible());
        EXPECT_FALSE(Child<QRadioButton>("Option5")->isVisible());
        Click("Option2");
        EXPECT_EQ(Sheet(1), "B");
        // A single choice is replaced, not added to: B becomes C.
        Click("Option3");
        EXPECT_EQ(Sheet(1), "C");

        Click("SmartNetXpButton12");
        EXPECT_FALSE(Child<QRadioButton>("Option1")->isVisible());
        Click("checkaa");
        Click("Checkcc");
        Click("Checkee");
        EXPECT_EQ(Sheet(2), "ACE");
        // A second click takes the letter out again and keeps the rest: ACE becomes AE.
        Click("Checkcc");
        EXPECT_EQ(Sheet(2), "AE");

        Click("SmartNetXpButton12");
        EXPECT_FALSE(Child<QRadioButton>("Option3")->isVisible());
        Click("Option2");
        // Only that something was stored is checked here; the value is kept to compare after the
        // walk.
        EXPECT_FALSE(Sheet(3).empty());
        const std::string judge = Sheet(3);

        Click("SmartNetXpButton12");
        auto* txtsr = Child<QPlainTextEdit>("txtsr");
        ASSERT_TRUE(txtsr->isVisible());
        EXPECT_EQ(Child<QLabel>("RLabel2(1)")->text(), QStringLiteral("输入答案"));
        txtsr->setFocus();
        QTest::keyClicks(txtsr, "abc");
        EXPECT_EQ(Sheet(4), "abc");
        EXPECT_EQ(ResumePoint(), "4");

        // Back through the paper: every control shows its answer, and none is recorded again.
        const auto tracks = Tracks();
        // Three steps back from question 4 end on question 1.
        for (int i = 0; i < 3; ++i) Click("SmartNetXpButton11");
        // Still 4 with question 1 on screen, since the resume point follows answering and not
        // moving.
        EXPECT_EQ(ResumePoint(), "4");
        EXPECT_TRUE(Child<QRadioButton>("Option3")->isChecked());
        EXPECT_FALSE(Child<QRadioButton>("Option2")->isChecked());
        Click("SmartNetXpButton12");
        EXPECT_TRUE(Child<QCheckBox>("checkaa")->isChecked());
        EXPECT_FALSE(Child<QCheckBox>("Checkcc")->isChecked());
        EXPECT_TRUE(Child<QCheckBox>("Checkee")->isChecked());
        Click("SmartNetXpButton12");
        EXPECT_TRUE(Child<QRadioButton>("Option2")->isChecked());
        Click("SmartNetXpButton12");
        EXPECT_EQ(txtsr->toPlainText(), QStringLiteral("abc"));
        EXPECT_EQ(Tracks(), tracks);
        EXPECT_EQ(Sheet(1), "C");
        EXPECT_EQ(Sheet(2), "AE");
        EXPECT_EQ(Sheet(3), judge);
        EXPECT_EQ(Sheet(4), "abc");

        // The hand-in, confirmed: scored, and the window unloads itself.
        prompt.yesNoAnswers = {true};
        // The confirmation is asked during this click, so its answer has to be queued beforehand.
        Click("buttjj");
        EXPECT_EQ(prompt.messages.back(), shell::kExamHandInQuestion);
    });
    // Reached only after the modal call has returned, so these checks see the state the closed
    // window left.
    EXPECT_FALSE(window.loaded());
    EXPECT_FALSE(session.examWindowOpen);
    EXPECT_FALSE(session.TestRunning());
    EXPECT_FALSE(session.paperViewCurrent);
    auto scores = root->databases().work.QueryValue("SELECT count(*) FROM 成绩表");
    ASSERT_TRUE(scores.has_value());
    EXPECT_EQ(scores->asInt(), 1);
    // The answers stay on the sheet that was scored.
    EXPECT_EQ(Sheet(1), "C");
    // Question 2 keeps its two letters, so the hand-in did not clear the sheet.
    EXPECT_EQ(Sheet(2), "AE");
    EXPECT_EQ(Sheet(4), "abc");
}

}  // namespace
}  // namespace tavlen::testing
