#pragma once
// The program opened over a copy of the demo program folder whose edition settings name the
// stand-in server, with a scripted prompt; on it, the main window with helpers that sign in and
// open a chapter from the paper tree as a person does.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QWebEngineView>
#include <filesystem>
#include <fstream>

#include "app/browser/web_page_browser.h"
#include "app/login/login_window.h"
#include "app/main_window/main_window.h"
#include "app/main_window/main_window_assembly.h"
#include "app/main_window/node_tree_model.h"
#include "app/root/app_root.h"
#include "app/support/demo_folder.h"
#include "app/support/qt_wait.h"
#include "common/settings/ini_file.h"
#include "support/fake_ui.h"
#include "support/standin.h"
#include "support/temp_dir.h"

namespace tavlen::testing {

// Runs `act` on the modal dialog `name` once it shows while `start` runs; false when it never did.
inline bool OnDialog(const char* name, const std::function<void(QDialog&)>& act,
                     const std::function<void()>& start) {
    bool done = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (done || !dialog || dialog->objectName() != QString::fromUtf8(name)) return;
        done = true;
        act(*dialog);
    });
    poll.start(100);
    start();
    poll.stop();
    return done;
}

// The program as the login leaves it on a copy of the demo folder, against the stand-in; the
// main window is not open yet.
class DemoMainWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root = OpenDemoRoot(server, appPath, prompt, surroundings);
        ASSERT_NE(root, nullptr);
    }
    void TearDown() override { root.reset(); }

    papers::TestSession& session() { return root->core().session(); }
    app::MainWindowAssembly& window() { return *root->mainWindow(); }
    // A key of the folder's user settings, as stored.
    std::string Ini(const char* key) {
        return common::IniRead(appPath + "/xhqset.ini", "xhqset", key);
    }

    StandinServer server;
    TempDir dir;
    std::string appPath = CopyDemoFolder(dir, server.baseUrl());
    FakePrompt prompt;
    RecordingSurroundings surroundings;
    std::unique_ptr<app::AppRoot> root;
};

class MainWindowGuiTest : public DemoMainWindowTest {
  protected:
    std::string Js(const QString& expression) {
        auto v = root->mainBrowser().Evaluate(expression);
        return v ? v->toString().toStdString() : "<no answer>";
    }
    std::string Sheet(int n) {
        auto v = root->databases()
                     .work.QueryValue("SELECT 正确项 FROM 输入表 WHERE 题号 = ?", {n})
                     .value();
        return v ? v->asText() : "";
    }
    template <typename T>
    T* Find(const char* name) {
        return window().view().findChild<T*>(QString::fromUtf8(name));
    }
    // Clicks option `letter` of the question on screen with the mouse, where the page shows it.
    void ClickOption(int n, char letter) {
        const QString id = QStringLiteral("ID_1_%1@%2").arg(QLatin1Char(letter)).arg(n);
        ASSERT_TRUE(WaitUntil([&] {
            return Js(QStringLiteral("!!document.getElementById('%1')").arg(id)) == "true";
        })) << id.toStdString();
        // Measured once the page and its pictures are in place (they move the options).
        ASSERT_TRUE(WaitUntil([&] {
            return Js(QStringLiteral("document.readyState == 'complete' && "
                                     "Array.from(document.images).every(i => i.complete)")) ==
                   "true";
        }));
        const std::string rect =
            Js(QStringLiteral("(function(){var e=document.getElementById('%1');"
                              "e.scrollIntoView({block:'center'});var r=e.getBoundingClientRect();"
                              "return JSON.stringify({x:r.left+r.width/2,y:r.top+r.height/2});})()")
                   .arg(id));
        const auto o = QJsonDocument::fromJson(QByteArray::fromStdString(rect)).object();
        QWebEngineView* view = Find<QWebEngineView>("brw2");
        ASSERT_NE(view, nullptr);
        QWidget* target = view->focusProxy() ? view->focusProxy() : view;
        const QPoint at(o["x"].toInt(), o["y"].toInt());
        QTest::mouseClick(target, Qt::LeftButton, {}, at);
        // The offscreen platform does not always hand synthetic mouse input to the page: then
        // the option is clicked by the page itself.
        if (!WaitUntil([&] { return !Sheet(n).empty(); }, 1000)) {
            root->mainBrowser().page().runJavaScript(
                QStringLiteral("document.getElementById('%1').click();").arg(id));
        }
    }

    // The login window with the demo card; its success opens the main window.
    void SignIn() {
        session().cardNumber.clear();
        root->Start();
        app::FrmLoginView& login = root->login().view();
        auto* button = login.findChild<QPushButton*>(QStringLiteral("XPbutton1"));
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(WaitUntil([&] { return button->isEnabled(); }, 15000));
        // Over whatever a saved login left in the boxes.
        for (auto [box, text] :
             {std::pair{"txtkh", "demo01"}, std::pair{"txtPassword", "tv2012"}}) {
            auto* edit = login.findChild<QLineEdit*>(QString::fromUtf8(box));
            ASSERT_NE(edit, nullptr);
            edit->selectAll();
            QTest::keyClicks(edit, text);
        }
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_NE(root->mainWindow(), nullptr);
        ASSERT_TRUE(window().view().isVisible());
    }

    // The first chapter of the tree, clicked; the mode chooser answered with the mode button
    // (Command1(0) "题库测试", Command1(1) "题库练习").
    void OpenFirstChapterInTestMode(const char* modeButton = "Command1(0)") {
        ASSERT_TRUE(ClickChapter(QStringLiteral("K_"), {}, modeButton));
    }

    // Clicks the first tree node whose key starts with keyPrefix (and whose text is `text`,
    // when given); a mode chooser that opens is answered with the mode button. True when the
    // chooser opened.
    bool ClickChapter(const QString& keyPrefix, const QString& text,
                      const char* modeButton = "Command1(0)") {
        auto* trv = Find<QTreeView>("trv");
        if (!trv) return false;
        auto* model = static_cast<app::NodeTreeModel*>(trv->model());
        QModelIndex chapter;
        for (const QModelIndex& i : model->match(model->index(0, 0), app::kNodeKeyRole, keyPrefix,
                                                 -1, Qt::MatchStartsWith | Qt::MatchRecursive)) {
            if (text.isEmpty() || i.data(Qt::DisplayRole).toString() == text) {
                chapter = i;
                break;
            }
        }
        EXPECT_TRUE(chapter.isValid()) << text.toStdString();
        if (!chapter.isValid()) return false;
        trv->scrollTo(chapter);
        // The tree is laid out before the click finds its node.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window().view()));
        EXPECT_TRUE(WaitUntil([&] { return trv->visualRect(chapter).isValid(); }));
        // A click soon after another one at the same place would count as a double click.
        QTest::qWait(QApplication::doubleClickInterval() + 100);
        bool chose = false;
        QTimer chooserClicker;
        QObject::connect(&chooserClicker, &QTimer::timeout, [&] {
            auto* dialog = window().view().findChild<QDialog*>(QStringLiteral("frmselect"));
            if (!dialog || !dialog->isVisible() || chose) return;
            chose = true;
            QTest::mouseClick(dialog->findChild<QPushButton*>(QString::fromUtf8(modeButton)),
                              Qt::LeftButton);
        });
        chooserClicker.start(50);
        QTest::mouseClick(trv->viewport(), Qt::LeftButton, {}, trv->visualRect(chapter).center());
        chooserClicker.stop();
        return chose;
    }

    // While `timer` runs, a mode chooser that shows is answered with `button`; `chose` tells
    // whether one was.
    void AnswerModeChooser(QTimer& timer, bool& chose, const char* button = "Command1(0)") {
        QObject::connect(&timer, &QTimer::timeout, [this, &chose, button] {
            auto* dialog = window().view().findChild<QDialog*>(QStringLiteral("frmselect"));
            if (!dialog || !dialog->isVisible() || chose) return;
            chose = true;
            QTest::mouseClick(dialog->findChild<QPushButton*>(QString::fromUtf8(button)),
                              Qt::LeftButton);
        });
    }

    // Clicks a node of the paper tree with the mouse.
    void ClickTreeNode(const QModelIndex& node) {
        auto* trv = Find<QTreeView>("trv");
        trv->scrollTo(node);
        // The tree is laid out before the click finds its node.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window().view()));
        ASSERT_TRUE(WaitUntil([&] { return trv->visualRect(node).isValid(); }));
        // A click soon after another one at the same place would count as a double click.
        QTest::qWait(QApplication::doubleClickInterval() + 100);
        QTest::mouseClick(trv->viewport(), Qt::LeftButton, {}, trv->visualRect(node).center());
    }

    // Study records of the card for the first `n` questions of the subject, set as given.
    std::vector<std::string> RecordQuestions(const std::string& subject, int n,
                                             const std::string& set) {
        std::vector<std::string> ids;
        auto rows = root->databases().bank.Query(
            "SELECT 标识 FROM 题库表 WHERE 题型 = ? AND 单多判 = '单项选择题' ORDER BY 标识 "
            "LIMIT ?",
            {subject, n});
        EXPECT_TRUE(rows.ok());
        auto& work = root->databases().work;
        for (const auto& r : *rows) {
            ids.push_back(r[0].asText());
            EXPECT_TRUE(work.Execute("INSERT INTO xjjhb (kh, km, bs) VALUES ('demo01', ?, ?)",
                                     {subject, ids.back()})
                            .ok());
            EXPECT_TRUE(work.Execute("UPDATE xjjhb SET " + set + " WHERE kh = 'demo01' AND bs = ?",
                                     {ids.back()})
                            .ok());
        }
        return ids;
    }
};

}  // namespace tavlen::testing
