// The rating, note and answer dialogs as a person uses them: the rating dialog ticks what it
// loaded without storing it and stores the candidate's clicks, the note box takes no more than
// 200 characters, and the answer popup closes when the mouse reaches "关闭隐藏".
#include <gtest/gtest.h>

#include <QEnterEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "app/records/answer_popup_dialog.h"
#include "app/records/note_dialog.h"
#include "app/records/rating_dialog.h"
#include "app/support/app_fixture.h"

namespace tavlen::testing {
namespace {

constexpr const char* kSubject = "药学专业知识一";

class RecordDialogGuiTest : public AppTest {
  protected:
    void SetUp() override {
        AttachFakeWindows();
        id = std::to_string(AddQuestion(TestQuestion{}));
        session.SizeQuestionArrays(1);
        session.SetQuestionId(1, id);
        session.currentQuestionSubject = kSubject;
    }
    std::string Field(const std::string& column) {
        auto v =
            root->databases()
                .work
                .QueryValue("SELECT " + column + " FROM xjjhb WHERE bs = ? AND kh = 'card01'", {id})
                .value();
        return v ? v->asText() : "<none>";
    }
    std::string id;
};

TEST_F(RecordDialogGuiTest, TheRatingDialogStoresOnlyTheCandidatesClicks) {
    ASSERT_TRUE(root->databases()
                    .work
                    .Execute("INSERT INTO xjjhb (bs, km, kh, xj, jh) VALUES (?, ?, 'card01', 2, 0)",
                             {id, kSubject})
                    .ok());
    app::FrmxjrdDialog dialog(ctx);
    dialog.dqbs(1);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_TRUE(dialog.findChild<QRadioButton*>(QStringLiteral("xj2"))->isChecked());
    EXPECT_TRUE(dialog.findChild<QRadioButton*>(QStringLiteral("XPRadioButton2"))->isChecked());
    EXPECT_EQ(Field("zw"), "");  // the load's own ticks are not stored

    // Clicked on their round marks, which every button has at its left.
    for (const char* name : {"xj4", "XPRadioButton1"}) {
        auto* b = dialog.findChild<QRadioButton*>(QString::fromLatin1(name));
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
    }
    EXPECT_EQ(Field("xj"), "4");
    EXPECT_EQ(Field("jh"), "1");
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("cmd")), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(RecordDialogGuiTest, TheNoteBoxTakesTwoHundredCharacters) {
    app::FrmpzDialog dialog(ctx);
    dialog.pztha(kSubject, id, 1);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto* box = dialog.findChild<QPlainTextEdit*>(QStringLiteral("txtpz"));
    QTest::keyClicks(box, QString(250, QLatin1Char('x')));
    EXPECT_EQ(box->toPlainText().size(), 200);
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(Field("bj"), std::string(200, 'x'));
}

TEST_F(RecordDialogGuiTest, AFullNoteRefusesKeysAndLosesNothing) {
    app::FrmpzDialog dialog(ctx);
    dialog.pztha(kSubject, id, 1);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto* box = dialog.findChild<QPlainTextEdit*>(QStringLiteral("txtpz"));
    box->setFocus();
    const QString full = QString(198, QLatin1Char('a')) + QStringLiteral("yz");
    QTest::keyClicks(box, full);
    ASSERT_EQ(box->toPlainText(), full);
    // Typed at the start and in the middle of a full note: refused, the end kept.
    QTest::keyClick(box, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClicks(box, QStringLiteral("XY"));
    EXPECT_EQ(box->toPlainText(), full);
    QTest::keyClick(box, Qt::Key_Right);
    QTest::keyClicks(box, QStringLiteral("Q"));
    EXPECT_EQ(box->toPlainText(), full);
    // With room for one: the first key is taken where it was typed, the next refused.
    QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClick(box, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClicks(box, QStringLiteral("PR"));
    const QString kept = QStringLiteral("P") + QString(198, QLatin1Char('a')) + QStringLiteral("y");
    EXPECT_EQ(box->toPlainText(), kept);
    EXPECT_EQ(box->textCursor().position(), 1);
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(Field("bj"), kept.toStdString());
}

TEST_F(RecordDialogGuiTest, TheAnswerPopupClosesWhenTheMouseReachesItsButton) {
    session.questionId = id;
    session.questionKind = "单项选择题";
    app::FrmdajsDialog dialog(ctx, core.codec());
    dialog.Load(core.display().Look(), "");
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto* close = dialog.findChild<QPushButton*>(QStringLiteral("XPbutton1"));
    QEnterEvent enter(QPointF(2, 2), close->mapToGlobal(QPointF(2, 2)),
                      close->mapToGlobal(QPointF(2, 2)));
    QApplication::sendEvent(close, &enter);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
}

}  // namespace
}  // namespace tavlen::testing
