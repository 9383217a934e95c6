// The simulated-exam window on screen (offscreen platform): a choice and true/false paper
// answered with the option buttons, the check boxes and the typed box, the answers found on the
// answer sheet, and drawing a stored answer into the controls recording nothing.
#include "app/simexam/sim_exam_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "app/choosers/paper_chooser_dialog.h"
#include "app/main_window/sim_exam_launcher.h"
#include "app/support/app_fixture.h"
#include "app/support/qt_wait.h"
#include "papers/classified_paper.h"
#include "papers/test_run.h"
#include "shell/review/exam_window_common.h"

namespace tavlen::testing {
namespace {

class SimExamGuiTest : public AppTest {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartServer("2026-03-01 09:00:00"));
        AttachFakeWindows();
        windows.active = pages::ActiveWindow::SimulatedExam;
        session.subjects = {"药学专业知识一"};
        AddQuestions();
        session.paperKey = papers::Zjsj2(ctx, "K_药学专业知识一_章节练习_第一章_1");
        ASSERT_FALSE(session.paperKey.empty());
        ASSERT_TRUE(papers::Ksksaa(ctx).ok());
    }
    virtual void AddQuestions() {
        Add("单项选择题", "单选题干", "B", {"甲", "乙", "丙", "丁"});
        Add("多项选择题", "多选题干", "ACE", {"甲", "乙", "丙", "丁", "戊"});
        Add("判断题", "判断题干", "T", {});
        Add("名词解释", "名词题干", "", {"参考"});
    }
    void Add(const std::string& kind, const std::string& stem, const std::string& key,
             std::vector<std::optional<std::string>> options) {
        TestQuestion q{.kind = kind};
        q.stem = stem;
        q.key = key;
        q.options = std::move(options);
        AddQuestion(q);
    }
    std::string Sheet(int n) {
        auto v = root->databases()
                     .work.QueryValue("SELECT 正确项 FROM 输入表 WHERE 题号 = ?", {n})
                     .value();
        return v ? v->asText() : "<no row>";
    }
    // The resume point of the paper: the question last answered.
    std::string ResumePoint() {
        auto v =
            root->databases()
                .work
                .QueryValue("SELECT 正确率 FROM 最近试卷表 WHERE 试卷名称 = ?", {session.paperKey})
                .value();
        return v ? v->asText() : "<no row>";
    }
    std::int64_t Tracks() {
        auto v = root->databases().work.QueryValue("SELECT count(*) FROM stgjb").value();
        return v ? v->asInt() : -1;
    }
    template <typename T>
    T* Child(const char* name) {
        return window.findChild<T*>(QString::fromUtf8(name));
    }
    void Click(const char* name) { Click(window, name); }
    void Click(QWidget& window, const char* name) {
        auto* b = window.findChild<QAbstractButton*>(QString::fromUtf8(name));
        ASSERT_NE(b, nullptr) << name;
        ASSERT_TRUE(b->isVisible() && b->isEnabled()) << name;
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
    }
    // A mouse move over the window's surface at its left edge (the menu's trigger).
    static void MoveToLeftEdge(QWidget& w) {
        const QPointF at(1, w.height() / 2);
        QMouseEvent move(QEvent::MouseMove, at, w.mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&w, &move);
    }
    // Runs the steps once the window is shown modally, then closes it with "返回".
    void WhileShown(const std::function<void()>& steps) { WhileShown(window, steps); }
    void WhileShown(app::SimExamWindow& window, const std::function<void()>& steps) {
        bool ran = false;
        QTimer starter;
        QObject::connect(&starter, &QTimer::timeout, [&] {
            // Once the activation has shown the question.
            if (ran || !window.isVisible() || QApplication::activeModalWidget() != &window ||
                !session.paperViewCurrent)
                return;
            ran = true;
            starter.stop();
            steps();
            if (window.isVisible()) Click(window, "XPbutton3");
        });
        starter.start(50);
        window.Show();
        EXPECT_TRUE(ran);
    }

    app::SimExamWindow window{core, {}};
};

TEST_F(SimExamGuiTest, AnsweredWithTheNativeControlsAndNothingRecordedByDrawing) {
    WhileShown([&] {
        EXPECT_EQ(Child<QLabel>("tsxx(2)")->text().toStdString(),
                  "题型:单项选择题，共 1 题，当前总进度:第 1/4 题");
        EXPECT_FALSE(Child<QCheckBox>("checkaa")->isVisible());
        EXPECT_FALSE(Child<QRadioButton>("Option5")->isVisible());
        ASSERT_NO_FATAL_FAILURE(Click("Option2"));
        EXPECT_EQ(Sheet(1), "B");
        ASSERT_NO_FATAL_FAILURE(Click("Option3"));
        EXPECT_EQ(Sheet(1), "C");

        ASSERT_NO_FATAL_FAILURE(Click("SmartNetXpButton12"));
        EXPECT_FALSE(Child<QRadioButton>("Option1")->isVisible());
        ASSERT_NO_FATAL_FAILURE(Click("checkaa"));
        ASSERT_NO_FATAL_FAILURE(Click("Checkcc"));
        ASSERT_NO_FATAL_FAILURE(Click("Checkee"));
        EXPECT_EQ(Sheet(2), "ACE");
        ASSERT_NO_FATAL_FAILURE(Click("Checkcc"));
        EXPECT_EQ(Sheet(2), "AE");

        ASSERT_NO_FATAL_FAILURE(Click("SmartNetXpButton12"));
        EXPECT_FALSE(Child<QRadioButton>("Option3")->isVisible());
        ASSERT_NO_FATAL_FAILURE(Click("Option2"));
        EXPECT_FALSE(Sheet(3).empty());
        const std::string judge = Sheet(3);

        ASSERT_NO_FATAL_FAILURE(Click("SmartNetXpButton12"));
        auto* txtsr = Child<QPlainTextEdit>("txtsr");
        ASSERT_TRUE(txtsr->isVisible());
        EXPECT_EQ(Child<QLabel>("RLabel2(1)")->text(), QStringLiteral("输入答案"));
        // No frame of the true/false question stays over the box.
        for (int i = 0; i < 5; ++i)
            EXPECT_FALSE(Child<QWidget>(("Frame1(" + std::to_string(i) + ")").c_str())->isVisible())
                << i;
        txtsr->setFocus();
        QTest::keyClicks(txtsr, "abc");
        EXPECT_EQ(Sheet(4), "abc");
        EXPECT_EQ(ResumePoint(), "4");

        // Back through the paper: every control shows its answer, and none is recorded again.
        const auto tracks = Tracks();
        for (int i = 0; i < 3; ++i) Click("SmartNetXpButton11");
        EXPECT_EQ(ResumePoint(), "4");
        EXPECT_TRUE(Child<QRadioButton>("Option3")->isChecked());
        EXPECT_FALSE(Child<QRadioButton>("Option2")->isChecked());
        ASSERT_NO_FATAL_FAILURE(Click("SmartNetXpButton12"));
        EXPECT_TRUE(Child<QCheckBox>("checkaa")->isChecked());
        EXPECT_FALSE(Child<QCheckBox>("Checkcc")->isChecked());
        EXPECT_TRUE(Child<QCheckBox>("Checkee")->isChecked());
        ASSERT_NO_FATAL_FAILURE(Click("SmartNetXpButton12"));
        EXPECT_TRUE(Child<QRadioButton>("Option2")->isChecked());
        ASSERT_NO_FATAL_FAILURE(Click("SmartNetXpButton12"));
        EXPECT_EQ(txtsr->toPlainText(), QStringLiteral("abc"));
        EXPECT_EQ(Tracks(), tracks);
        EXPECT_EQ(Sheet(1), "C");
        EXPECT_EQ(Sheet(2), "AE");
        EXPECT_EQ(Sheet(3), judge);
        EXPECT_EQ(Sheet(4), "abc");

        // The hand-in, confirmed: scored, and the window unloads itself.
        prompt.yesNoAnswers = {true};
        ASSERT_NO_FATAL_FAILURE(Click("buttjj"));
        EXPECT_EQ(prompt.messages.back(), shell::kExamHandInQuestion);
    });
    EXPECT_FALSE(window.loaded());
    EXPECT_FALSE(session.examWindowOpen);
    EXPECT_FALSE(session.TestRunning());
    EXPECT_FALSE(session.paperViewCurrent);
    auto scores = root->databases().work.QueryValue("SELECT count(*) FROM 成绩表").value();
    ASSERT_TRUE(scores.has_value());
    EXPECT_EQ(scores->asInt(), 1);
    // The answers stay on the sheet that was scored.
    EXPECT_EQ(Sheet(1), "C");
    EXPECT_EQ(Sheet(2), "AE");
    EXPECT_EQ(Sheet(4), "abc");
}

// Three options, four, then a typed answer after them.
class SimExamLayoutGuiTest : public SimExamGuiTest {
  protected:
    void AddQuestions() override {
        Add("单项选择题", "三项题干", "B", {"甲", "乙", "丙"});
        Add("单项选择题", "四项题干", "D", {"甲", "乙", "丙", "丁"});
        Add("填空题", "填空题干", "", {"参考"});
    }
    bool Shown(const std::string& name) { return Child<QWidget>(name.c_str())->isVisible(); }
};

TEST_F(SimExamLayoutGuiTest, PanesAndFramesFollowTheOptionsOfEachQuestion) {
    WhileShown([&] {
        // A to C: option A's button and its text, and no row D.
        EXPECT_TRUE(Shown("Option1"));
        EXPECT_TRUE(Shown("txtaa"));
        EXPECT_TRUE(Shown("txtbb"));
        EXPECT_TRUE(Shown("txtcc"));
        EXPECT_FALSE(Shown("txtdd"));
        EXPECT_FALSE(Shown("Frame1(3)"));
        Click("SmartNetXpButton12");
        for (const char* name : {"txtdd", "Frame1(3)", "Option4"}) EXPECT_TRUE(Shown(name)) << name;
        Click("SmartNetXpButton12");
        ASSERT_TRUE(Shown("txtsr"));
        for (int i = 0; i < 5; ++i) {
            EXPECT_FALSE(Shown("Frame1(" + std::to_string(i) + ")")) << i;
            EXPECT_FALSE(Shown(std::string("txt") + std::string(2, static_cast<char>('a' + i))))
                << i;
        }
        QTest::keyClicks(Child<QPlainTextEdit>("txtsr"), "xy");
        EXPECT_EQ(Sheet(3), "xy");
    });
}

// Escape closes the answer popup; with the pointer still resting on "参考答案" it does not open
// again until the pointer has left the button.
TEST_F(SimExamGuiTest, EscapeClosesTheAnswerPopupWhileThePointerRests) {
    app::SimExamServices services;
    int popups = 0;
    services.answerPopup = [&](int) {
        if (++popups > 3) return;  // a popup that keeps reopening fails the test, not hangs
        QDialog popup(QApplication::activeModalWidget());
        popup.setObjectName(QStringLiteral("frmdajs"));
        QTimer::singleShot(100, &popup, [&popup] { QTest::keyClick(&popup, Qt::Key_Escape); });
        popup.exec();
    };
    app::SimExamWindow exam{core, services};
    WhileShown(exam, [&] {
        auto* reference = exam.findChild<QPushButton*>(QStringLiteral("XPbutton1"));
        QTest::mouseMove(reference);
        ASSERT_TRUE(WaitUntil([&] { return popups > 0; }));
        QTest::qWait(400);
        EXPECT_EQ(popups, 1);
        EXPECT_TRUE(reference->text().startsWith(QStringLiteral("参考答案：B")))
            << reference->text().toStdString();
        // A new visit opens it again.
        QTest::mouseMove(exam.findChild<QWidget*>(QStringLiteral("buttjj")));
        QTest::mouseMove(reference);
        ASSERT_TRUE(WaitUntil([&] { return popups > 1; }));
        QTest::qWait(400);
        EXPECT_EQ(popups, 2);
    });
}

// The menu at the left edge starts an exam on a chapter chosen in the paper chooser: every
// answer empty, whatever the study records hold.
TEST_F(SimExamGuiTest, TheMenuStartsAnExamOnAChapterOfThePaperChooser) {
    TestQuestion other{.chapter = "第二章", .zjid = 2};
    other.stem = "第二章题干";
    AddQuestion(other);
    app::SimExamServices services;
    QWidget* over = nullptr;
    int managements = 0;
    services.paperChooser = [&] {
        app::PaperChooserDialog(
            ctx, [&] { ++managements; }, over)
            .Choose();
    };
    app::SimExamWindow exam{core, services};
    over = &exam;
    bool chose = false;
    QTimer chooser;
    QObject::connect(&chooser, &QTimer::timeout, [&] {
        auto* frmts = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (chose || !frmts || frmts->objectName() != QStringLiteral("Frmts")) return;
        auto* trv = frmts->findChild<QTreeWidget*>(QStringLiteral("trv"));
        const auto found = trv->findItems(QStringLiteral("第二章"), Qt::MatchRecursive);
        if (found.isEmpty()) return;
        chose = true;
        trv->scrollToItem(found.front());
        QTest::mouseClick(trv->viewport(), Qt::LeftButton, {},
                          trv->visualItemRect(found.front()).center());
    });
    chooser.start(50);
    WhileShown(exam, [&] {
        MoveToLeftEdge(exam);
        ASSERT_TRUE(WaitUntil([&] { return exam.findChild<QWidget*>("xpmenu")->isVisible(); }));
        ASSERT_NO_FATAL_FAILURE(Click(exam, "Command1(0)"));
        EXPECT_TRUE(chose);
        EXPECT_TRUE(session.paperKey.find("第二章") != std::string::npos) << session.paperKey;
        EXPECT_EQ(Sheet(1), "");
        EXPECT_EQ(Sheet(2), "<no row>");
        EXPECT_FALSE(exam.findChild<QWidget*>("xpmenu")->isVisible());
        EXPECT_EQ(exam.findChild<QLabel*>("tsxx(2)")->text().toStdString(),
                  "题型:单项选择题，共 1 题，当前总进度:第 1/1 题");
        ASSERT_NO_FATAL_FAILURE(Click(exam, "Option1"));
        EXPECT_EQ(Sheet(1), "A");
    });
    chooser.stop();
    EXPECT_EQ(managements, 0);
}

// "返回题库测试" only hides the window: still loaded, it shows again at the next launch without
// a second load, on the question it left.
TEST_F(SimExamGuiTest, BackToTheTestHidesTheWindowUntilTheNextLaunch) {
    QString started;
    WhileShown([&] {
        ASSERT_NO_FATAL_FAILURE(Click("SmartNetXpButton12"));
        started = Child<QLabel>("labkksj")->text();
        MoveToLeftEdge(window);
        ASSERT_TRUE(WaitUntil([&] { return Child<QWidget>("xpmenu")->isVisible(); }));
        ASSERT_NO_FATAL_FAILURE(Click("Command1(4)"));
        ASSERT_TRUE(WaitUntil([&] { return !window.isVisible(); }));
    });
    EXPECT_TRUE(window.loaded());
    EXPECT_TRUE(session.examWindowOpen);
    EXPECT_EQ(session.mainQuestionNumber, 2);  // the main window shows the question left

    WhileShown([&] {
        EXPECT_EQ(session.questionNumberText, "2");
        EXPECT_EQ(Child<QLabel>("labkksj")->text(), started);
    });
    EXPECT_FALSE(window.loaded());
}

// The launcher keeps a hidden window for the next launch; the time limit unloads it, shown or
// hidden, and no window is left behind.
TEST_F(SimExamGuiTest, TheTimeLimitLeavesNoHiddenWindowBehind) {
    app::SimExamLauncher launcher(core, {}, [] { return nullptr; });
    bool hid = false;
    QTimer hider;
    QObject::connect(&hider, &QTimer::timeout, [&] {
        app::SimExamWindow* w = launcher.window();
        if (hid || !w || !w->isVisible() || QApplication::activeModalWidget() != w ||
            !session.paperViewCurrent)
            return;
        hid = true;
        MoveToLeftEdge(*w);
        ASSERT_NO_FATAL_FAILURE(Click(*w, "Command1(4)"));  // "返回题库测试"
    });
    hider.start(50);
    launcher.Show();
    hider.stop();
    ASSERT_TRUE(hid);
    ASSERT_NE(launcher.window(), nullptr);
    EXPECT_FALSE(launcher.window()->isVisible());
    EXPECT_TRUE(session.examWindowOpen);

    launcher.UnloadForTimeLimit();
    EXPECT_EQ(launcher.window(), nullptr);
    EXPECT_FALSE(session.examWindowOpen);
}

}  // namespace
}  // namespace tavlen::testing
