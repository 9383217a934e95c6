/*
 * Walks the main window from its start page through one question of each kind, the question
 * chooser, the hand-in with its result page, and the tabs. Clicks are real mouse events, and some
 * open modal dialogs that block the walk. A ModalAnswerer, alive for the whole walk, answers those
 * from a timer so that the walk can go on.
 */
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QWebEngineView>
#include <set>

#include "app/choosers/question_chooser_dialog.h"
#include "app/main_window/main_window.h"
#include "app/main_window/main_window_assembly.h"
#include "app/main_window/node_tree_model.h"
#include "app/screenshots/shooter.h"
#include "shell/base/main_window_state.h"

namespace tavlen::screenshots {
namespace {

// Answers the modal windows that the walk opens: the mode chooser with "题库测试", a question
// with yes, a message with OK, the question chooser with "返回" once its list is shot; any
// other dialog is closed.
class ModalAnswerer {
  public:
    // The timer keeps firing inside a modal dialog's event loop, which is why it can answer while
    // the walk itself is blocked.
    explicit ModalAnswerer(Shooter& s) : s_(s) {
        timer_.setInterval(100);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Answer(); });
        timer_.start();
    }

  private:
    void Answer() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || busy_) return;
        busy_ = true;
        const QString name = modal->objectName();
        if (name == QStringLiteral("frmselect")) {
            SaveOnce(*modal, "chooser_mode");
            QTest::mouseClick(modal->findChild<QPushButton*>(QStringLiteral("Command1(0)")),
                              Qt::LeftButton);
        } else if (auto* chooser = qobject_cast<app::QuestionChooserDialog*>(modal)) {
            // The pause lets the chooser's list appear before it is saved.
            s_.Settle(1500);
            SaveOnce(*chooser, "chooser_question");
            QTest::mouseClick(chooser->findChild<QPushButton*>(QStringLiteral("Label1")),
                              Qt::LeftButton);
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            QAbstractButton* yes = box->button(QMessageBox::Yes);
            QAbstractButton* ok = box->button(QMessageBox::Ok);
            // Yes comes before OK, and OK before whatever button is first; a box without buttons
            // is left alone.
            QAbstractButton* b = yes ? yes : ok ? ok : box->buttons().value(0);
            if (b) b->click();
        } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            dialog->reject();  // another group shoots it
        }
        busy_ = false;
    }
    // The same dialog can open for several chapters; insert reports true for a new name alone, so
    // the first picture is kept and later ones are skipped.
    void SaveOnce(QWidget& w, const char* name) {
        if (saved_.insert(name).second) s_.Save(w, QString::fromUtf8(name));
    }

    Shooter& s_;
    QTimer timer_;
    bool busy_ = false;
    std::set<std::string> saved_;
};

// Clicks the tree node of that chapter in the subject's tree (the subject chosen first).
bool OpenChapter(Shooter& s, app::MainWindowAssembly& w, const std::string& subject,
                 const std::string& chapter) {
    if (w.state().subjectText != subject) w.tree().xskm_Click(subject);
    // Draws the newly chosen subject's tree before it is searched.
    w.view().Redraw();
    auto* trv = w.view().findChild<QTreeView*>(QStringLiteral("trv"));
    auto* model = static_cast<app::NodeTreeModel*>(trv->model());
    // Searches all levels for the exact text; -1 sets no limit, because the first hit may be a
    // node of another sort.
    for (const QModelIndex& i :
         model->match(model->index(0, 0), Qt::DisplayRole, QString::fromStdString(chapter), -1,
                      Qt::MatchExactly | Qt::MatchRecursive)) {
        // Nodes whose key lacks this prefix can carry the same text and are passed over.
        if (!i.data(app::kNodeKeyRole).toString().startsWith(QStringLiteral("K_"))) continue;
        // The item must be in view, or its rectangle would give no point that can be clicked.
        trv->scrollTo(i);
        // Item views take their mouse events on the viewport, and visualRect uses its coordinates.
        QTest::mouseClick(trv->viewport(), Qt::LeftButton, {}, trv->visualRect(i).center());
        return s.WaitUntil([&] { return s.root().core().session().TestRunning(); }, 5000);
    }
    return false;
}

}  // namespace

void MainWindowShots(Shooter& s) {
    app::MainWindowAssembly* w = s.root().mainWindow();
    if (w == nullptr) return s.Fail("no main window");
    // Created before the first click and kept to the end, since the chapters, the chooser and the
    // hand-in can all open dialogs.
    ModalAnswerer answerer(s);
    app::FrmMainView& view = w->view();
    s.Settle(500);  // the start page paints
    s.Save(view, "main_start");

    // A question page of each kind of the demo bank, from the chapter of its first question.
    auto& bank = s.root().databases().bank;
    // The inner query picks the lowest rowid of each kind, so the result has one row per kind: the
    // kind, its subject and its chapter.
    auto kinds = bank.Query(
        "SELECT 单多判, 题型, 章节 FROM 题库表 WHERE rowid IN "
        "(SELECT min(rowid) FROM 题库表 GROUP BY 单多判) ORDER BY 单多判");
    if (!kinds.ok()) return s.Fail("the bank cannot be read");
    auto& work = s.root().databases().work;
    for (const auto& k : *kinds) {
        const std::string kind = k[0].asText();
        if (!OpenChapter(s, *w, k[1].asText(), k[2].asText())) {
            s.Fail("no chapter opened for " + kind);
            // One kind that fails is noted, and the others are still shot.
            continue;
        }
        auto n = work.QueryValue("SELECT min(题号) FROM 输入表 WHERE 单多判 = ?", {kind}).value();
        // min over no rows still returns one row, holding NULL, so both forms of "none" are
        // checked.
        if (!n || n->isNull()) {
            s.Fail("no " + kind + " in its chapter");
            continue;
        }
        w->ShowQuestion(static_cast<int>(n->asInt()));
        view.Redraw();
        s.Settle(800);
        s.Save(view, QStringLiteral("question_%1").arg(QString::fromStdString(kind)));
    }

    // The question chooser over the running paper, then the hand-in and its result page.
    QTest::mouseClick(view.findChild<QPushButton*>(QStringLiteral("SmartNetXpButton3")),
                      Qt::LeftButton);
    // ModalAnswerer says yes to a question raised by the hand-in.
    QTest::mouseClick(view.findChild<QPushButton*>(QStringLiteral("buttjj")), Qt::LeftButton);
    s.Settle(1000);
    s.Save(view, "result_page");

    for (int k = 0; k < shell::kTabCount; ++k) {
        QTest::mouseClick(view.findChild<QPushButton*>(QStringLiteral("tabcmd(%1)").arg(k)),
                          Qt::LeftButton);
        s.Settle(k == 3 ? 1500 : 600);
        s.Save(view, QStringLiteral("main_tab%1").arg(k));
    }
}

}  // namespace tavlen::screenshots
