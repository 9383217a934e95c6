// The main window driven as a person uses it, against the stand-in server and a copy of the
// demo program folder: a chapter opened from the paper tree in "题库测试", three answers clicked
// in the page, the hand-in and its result page, and the window closed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QWebEngineView>
#include <filesystem>
#include <fstream>

#include "app/browser/web_page_browser.h"
#include "app/login/frm_login_view.h"
#include "app/main_window/frm_main_view.h"
#include "app/main_window/main_window_assembly.h"
#include "app/main_window/node_tree_model.h"
#include "app/main_window/question_chooser_dialog.h"
#include "app/review/review_window.h"
#include "app/root/app_root.h"
#include "app/support/qt_wait.h"
#include "papers/study_records.h"
#include "papers/test_run.h"
#include "shell/base/not_available.h"
#include "shell/paper_tree/paper_tree_controller.h"
#include "shell/review/exam_window_common.h"
#include "support/fake_ui.h"
#include "support/standin.h"
#include "support/temp_dir.h"

namespace tavlen::testing {
namespace {

namespace fs = std::filesystem;

class RecordingSurroundings : public app::MainWindowSurroundings {
  public:
    app::AppRoot* root = nullptr;
    std::vector<std::string> calls;
    bool ReopenDatabases() override {
        calls.push_back("reopen");
        return root->ReopenDatabases();
    }
    std::string LoginCaption() const override { return "登录"; }
    void ShowLoginStatus(const std::string&) override { calls.push_back("status"); }
    void HideLoginWindow() override { calls.push_back("hide login"); }
    void UnloadOthersAndClose() override { calls.push_back("unload"); }
};

// A copy of the built demo program folder whose edition settings name the stand-in server.
std::string CopyDemoFolder(const TempDir& dir, const std::string& serverUrl) {
    const fs::path from = fs::path(TAVLEN_BINARY_DIR) / "tavlen";
    const fs::path to = dir.path() / "tavlen";
    fs::create_directories(to);
    for (const char* part : {"dll", "help", "skin", "xhqset.ini"})
        fs::copy(from / part, to / part, fs::copy_options::recursive);
    std::ifstream in(from / "edition.ini", std::ios::binary);
    std::ofstream out(to / "edition.ini", std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("MainServerUrl=", 0) == 0) line = "MainServerUrl=" + serverUrl + "\r";
        if (line.rfind("BackupServerUrl=", 0) == 0) line = "BackupServerUrl=" + serverUrl + "/\r";
        out << line << '\n';
    }
    return to.string();
}

class MainWindowGuiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(server.SetClock("2026-03-01 09:00:00").ok());
        root = app::AppRoot::Open(appPath, prompt, {appPath + "/keys/secret.key"});
        ASSERT_NE(root, nullptr);
        surroundings.root = root.get();
        ASSERT_TRUE(root->core().serverClock().ReadNow().ok());
        root->core().session().cardNumber = "demo01";  // as the login leaves it
    }
    void TearDown() override { root.reset(); }

    papers::TestSession& session() { return root->core().session(); }
    app::MainWindowAssembly& window() { return *root->mainWindow(); }

    std::string Js(const QString& expression) {
        auto v = root->mainBrowser().Evaluate(expression);
        return v ? v->toString().toStdString() : "<no answer>";
    }
    std::string Sheet(int n) {
        auto v = root->databases().work.QueryValue("SELECT 正确项 FROM 输入表 WHERE 题号 = ?", {n});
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
        QTest::keyClicks(login.findChild<QLineEdit*>(QStringLiteral("txtkh")), "demo01");
        QTest::keyClicks(login.findChild<QLineEdit*>(QStringLiteral("txtPassword")), "tv2012");
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_NE(root->mainWindow(), nullptr);
        ASSERT_TRUE(window().view().isVisible());
    }

    // The first chapter of the tree, clicked; the mode chooser answered with the mode button
    // (Command1(0) "题库测试", Command1(1) "题库练习").
    void OpenFirstChapterInTestMode(const char* modeButton = "Command1(0)") {
        auto* trv = Find<QTreeView>("trv");
        ASSERT_NE(trv, nullptr);
        auto* model = static_cast<app::NodeTreeModel*>(trv->model());
        QModelIndex chapter;
        for (const QModelIndex& i :
             model->match(model->index(0, 0), app::kNodeKeyRole, QStringLiteral("K_"), 1,
                          Qt::MatchStartsWith | Qt::MatchRecursive))
            chapter = i;
        ASSERT_TRUE(chapter.isValid());
        trv->scrollTo(chapter);
        // The tree is laid out before the click finds its node.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window().view()));
        ASSERT_TRUE(WaitUntil([&] { return trv->visualRect(chapter).isValid(); }));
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
        ASSERT_TRUE(chose);
    }

    StandinServer server;
    TempDir dir;
    std::string appPath = CopyDemoFolder(dir, server.baseUrl());
    FakePrompt prompt;
    RecordingSurroundings surroundings;
    std::unique_ptr<app::AppRoot> root;
};

TEST_F(MainWindowGuiTest, SignedInChapterFromTheTreeAnsweredHandedInAndClosed) {
    SignIn();
    EXPECT_TRUE(root->core().CheckWired().ok()) << root->core().CheckWired().error();
    EXPECT_FALSE(root->login().view().isVisible());
    EXPECT_EQ(session().cardNumber, "demo01");

    OpenFirstChapterInTestMode();
    ASSERT_TRUE(session().TestRunning());
    EXPECT_TRUE(session().paperKey.ends_with("_分类试卷")) << session().paperKey;
    EXPECT_FALSE(Find<QPushButton>("buttks")->isEnabled());

    // Three questions answered by clicks in the page, moving on with "下一题".
    for (int n = 1; n <= 3; ++n) {
        if (n > 1) {
            QTest::mouseClick(Find<QPushButton>("SmartNetXpButton12"), Qt::LeftButton);
            ASSERT_EQ(session().mainQuestionNumber, n);
        }
        ClickOption(n, 'B');
        ASSERT_TRUE(WaitUntil([&] { return !Sheet(n).empty(); })) << "question " << n;
    }

    // Hand-in: the result page replaces the question in brw2.
    ASSERT_TRUE(server.SetClock("2026-03-01 09:06:00").ok());
    ASSERT_TRUE(root->core().serverClock().ReadNow().ok());
    QTest::mouseClick(Find<QPushButton>("buttjj"), Qt::LeftButton);
    EXPECT_FALSE(session().TestRunning());
    ASSERT_TRUE(WaitUntil([&] {
        return Js(QStringLiteral("document.body.innerText")).find("试卷名称") != std::string::npos;
    }));
    EXPECT_TRUE(Find<QPushButton>("buttks")->isEnabled());

    // Closing the window: the study-time row and the card's offline date are on the server.
    window().view().close();
    EXPECT_TRUE(root->appControl().Ending());
    bool studyRow = false;
    for (const auto& row : server.Rows("regusertime"))
        studyRow = studyRow || (row["xxkh"].asText() == "demo01" &&
                                row["kssj"].asText().starts_with("2026-03-01 09:0"));
    EXPECT_TRUE(studyRow);
    std::string offline;
    for (const auto& row : server.Rows("userb"))
        if (row["账号"].asText() == "demo01") offline = row["离线日期"].asText();
    EXPECT_TRUE(offline.starts_with("2026-03-01 09:06")) << offline;
}

TEST_F(MainWindowGuiTest, ChapterPractisedHandedInAndTheListPagedByItsFilters) {
    ASSERT_NE(root->OpenMainWindow(surroundings, server.scriptBaseUrl()), nullptr);
    session().keypadOption = true;
    OpenFirstChapterInTestMode("Command1(1)");
    app::PracticeWindow* practice = window().practiceWindow();
    ASSERT_NE(practice, nullptr);
    EXPECT_FALSE(session().keypadOption);  // keypad answering is off while practising
    QPointer<app::PracticeWindow> open = practice;
    auto& page = practice->page();
    ASSERT_TRUE(WaitUntil([&] { return page.ElementText("txzt_z1_1").has_value(); }));
    page.page().runJavaScript(QStringLiteral("document.getElementById('ID_1_B@1').click();"));
    ASSERT_TRUE(WaitUntil([&] { return Sheet(1) == "B"; })) << Sheet(1);

    // The practice window's calculator is the real one, over the practice window.
    QString shown;
    QWidget* shownParent = nullptr;
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        shown = modal->objectName();
        shownParent = modal->parentWidget();
        QTest::mouseClick(modal->findChild<QPushButton*>("Command13"), Qt::LeftButton);
    });
    prompt.messages.clear();
    QTest::mouseClick(practice->findChild<QPushButton*>(QStringLiteral("XPbutton3")),
                      Qt::LeftButton);
    EXPECT_EQ(shown, "frmjsq");
    EXPECT_EQ(shownParent, practice);
    EXPECT_TRUE(prompt.messages.empty());

    prompt.yesNoAnswers = {true};
    QTest::mouseClick(practice->findChild<QPushButton*>(QStringLiteral("XPButton13")),
                      Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return open.isNull(); }));
    EXPECT_TRUE(window().view().isVisible());
    pages::RightWrongList& list = window().rightWrongList();
    EXPECT_TRUE(list.state().status.starts_with("正误明细情况显示完毕!")) << list.state().status;

    // The list's own controls: a filter chosen in Combo1 and the paging buttons.
    auto* combo1 = Find<QComboBox>("Combo1");
    ASSERT_NE(combo1, nullptr);
    ASSERT_EQ(combo1->count(), 6);
    combo1->setFocus();
    QTest::keyClick(combo1, Qt::Key_Down);  // "已标记的题目": nothing is marked
    EXPECT_EQ(list.state().filter, "已标记的题目");
    EXPECT_EQ(Find<QLabel>("Label2")->text().toStdString(), std::string(pages::kNoRightWrongRows));
    QTest::keyClick(combo1, Qt::Key_Down);  // "未标记的题目": every question
    EXPECT_EQ(list.state().filter, "未标记的题目");
    const auto rows = root->databases().work.QueryValue("SELECT count(*) FROM zwb WHERE 标记 = 0");
    ASSERT_TRUE(rows);
    const int total = static_cast<int>(rows->asInt());
    ASSERT_GT(total, 0);
    EXPECT_EQ(list.state().rowCount, total);
    const int pages = (total + 19) / 20;
    QTest::mouseClick(Find<QPushButton>("XPButton6"), Qt::LeftButton);
    EXPECT_EQ(list.state().page, pages);
    QTest::mouseClick(Find<QPushButton>("XPButton4"), Qt::LeftButton);  // past the last page
    EXPECT_EQ(list.state().page, pages);
    QTest::mouseClick(Find<QPushButton>("XPButton7"), Qt::LeftButton);
    const int size = std::min(total, 20);
    EXPECT_EQ(Find<QLabel>("Label2")->text().toStdString(),
              "正误明细情况显示完毕!(" + std::to_string(size) + "题/页,第1页,共" +
                  std::to_string((total + size - 1) / size) + "页)");
}

TEST_F(MainWindowGuiTest, QuestionChooserJumpsToTheChosenQuestion) {
    SignIn();
    OpenFirstChapterInTestMode();
    bool opened = false;
    QTimer chooser;
    QObject::connect(&chooser, &QTimer::timeout, [&] {
        auto* dialog =
            window().view().findChild<app::QuestionChooserDialog*>(QStringLiteral("frmbj2"));
        if (!dialog || !dialog->isVisible() || opened) return;
        const std::string link = "happ://ct.xtjr2(3)";
        if (dialog->list()
                .Evaluate(QStringLiteral("!!document.querySelector(\"a[href='%1']\")")
                              .arg(QString::fromStdString(link)))
                ->toBool()) {
            opened = true;
            dialog->list().page().runJavaScript(
                QStringLiteral("document.querySelector(\"a[href='%1']\").click();")
                    .arg(QString::fromStdString(link)));
        }
    });
    chooser.start(100);
    QTest::mouseClick(Find<QPushButton>("SmartNetXpButton3"), Qt::LeftButton);
    chooser.stop();
    ASSERT_TRUE(opened);
    EXPECT_EQ(session().mainQuestionNumber, 3);
    EXPECT_EQ(session().jumpToQuestion, 0);
    EXPECT_FALSE(session().questionChooserOpen);
    EXPECT_EQ(Find<QLabel>("ts4")->text().toStdString(), shell::kAnswerStatus);
}

TEST_F(MainWindowGuiTest, TabsTreeButtonsAndLaunchersNotBuiltYet) {
    ASSERT_NE(root->OpenMainWindow(surroundings, server.scriptBaseUrl()), nullptr);
    QTest::mouseClick(Find<QPushButton>("tabcmd(9)"), Qt::LeftButton);
    EXPECT_TRUE(Find<QWidget>("Framesybz")->isVisible());
    EXPECT_FALSE(Find<QWidget>("frametkcs")->isVisible());
    QTest::mouseClick(Find<QPushButton>("tabcmd(0)"), Qt::LeftButton);
    EXPECT_TRUE(Find<QWidget>("frametkcs")->isVisible());
    EXPECT_TRUE(session().testPanelActive);

    QTest::mouseClick(Find<QPushButton>("PushButton4"), Qt::LeftButton);
    EXPECT_FALSE(Find<QTreeView>("trv")->isVisible());
    QTest::mouseClick(Find<QPushButton>("PushButton4"), Qt::LeftButton);
    EXPECT_TRUE(Find<QTreeView>("trv")->isVisible());

    prompt.messages.clear();
    QTest::mouseClick(Find<QPushButton>("cmdxxjd"), Qt::LeftButton);
    EXPECT_EQ(prompt.messages, std::vector<std::string>{shell::kNotAvailableYet});

    // The calculator opens modally, computes and closes with its own button.
    QString shown;
    QString display;
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        shown = modal->objectName();
        for (const char* key : {"Command1(6)", "Command2(3)", "Command1(7)", "Command2(4)"}) {
            QTest::mouseClick(modal->findChild<QPushButton*>(key), Qt::LeftButton);
        }
        display = modal->findChild<QLabel*>("Label2")->text();
        QTest::mouseClick(modal->findChild<QPushButton*>("Command13"), Qt::LeftButton);
    });
    QTest::mouseClick(Find<QPushButton>("SmartNetXpButton2"), Qt::LeftButton);
    EXPECT_EQ(shown, "frmjsq");
    EXPECT_EQ(display, " 42");
}

// "仿真考试" from the tree opens the simulated exam on the chapter; "返回" closes it, leaving no
// window behind. The button refuses a paper with a compound question with its message.
TEST_F(MainWindowGuiTest, SimulatedExamOpensOnAChoicePaperAndRefusesACompoundOne) {
    ASSERT_NE(root->OpenMainWindow(surroundings, server.scriptBaseUrl()), nullptr);
    std::string shownQuestion;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        // Once its activation has shown the question.
        if (!modal || modal->objectName() != QStringLiteral("Frmfz") ||
            !session().paperViewCurrent || !shownQuestion.empty())
            return;
        shownQuestion = session().questionNumberText;
        QTest::mouseClick(modal->findChild<QPushButton*>(QStringLiteral("XPbutton3")),
                          Qt::LeftButton);
    });
    closer.start(50);
    OpenFirstChapterInTestMode("Command1(2)");
    closer.stop();
    EXPECT_EQ(shownQuestion, "1");
    EXPECT_TRUE(session().TestRunning());
    EXPECT_FALSE(session().examWindowOpen);
    EXPECT_EQ(window().simExam().window(), nullptr);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(session().keypadOption);  // "返回" restores it from the settings

    ASSERT_TRUE(root->databases()
                    .work
                    .Execute("INSERT INTO 测试表 (题号, 卷号, 单多判, 标识) VALUES "
                             "(1, '复合卷', '单项选择题', '1'), (2, '复合卷', 'B1型题', '2')")
                    .ok());
    session().paperKey = "复合卷";
    prompt.messages.clear();
    QTest::mouseClick(Find<QPushButton>("Command2"), Qt::LeftButton);
    EXPECT_EQ(prompt.messages, std::vector<std::string>{shell::kCompoundNotSupported});
    EXPECT_EQ(window().simExam().window(), nullptr);
}

TEST_F(MainWindowGuiTest, SettingsTabStoresAKindCountTypedIntoItsPage) {
    ASSERT_NE(root->OpenMainWindow(surroundings, server.scriptBaseUrl()), nullptr);
    auto js = [&](const char* view, const QString& script) {
        std::optional<QString> out;
        Find<QWebEngineView>(view)->page()->runJavaScript(
            script, [&](const QVariant& r) { out = r.toString(); });
        EXPECT_TRUE(WaitUntil([&] { return out.has_value(); }));
        return out ? out->toStdString() : std::string("<no answer>");
    };
    QTest::mouseClick(Find<QPushButton>("tabcmd(2)"), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] {
        return js("Webtx", QStringLiteral("!!document.querySelector(\"input[type='text']\")")) ==
               "true";
    }));
    EXPECT_TRUE(WaitUntil([&] {
        return js("brwtkgk", QStringLiteral("document.body.innerText.indexOf('题库总数') >= 0")) ==
               "true";
    }));
    const std::string id = js(
        "Webtx", QStringLiteral("document.querySelector(\"input[type='text']\").id.substring(2)"));
    prompt.messages.clear();
    js("Webtx", QStringLiteral("document.getElementById('sl%1').value = '-30';"
                               "document.getElementById('sz%1').click(); 1")
                    .arg(QString::fromStdString(id)));
    ASSERT_TRUE(WaitUntil([&] { return !prompt.messages.empty(); }));
    EXPECT_NE(prompt.messages.back().find("修改成功！当前数量为：30"), std::string::npos);
    auto ts = root->databases().work.QueryValue("SELECT ts FROM txsetb WHERE ID = ?",
                                                {static_cast<std::int64_t>(std::stoll(id))});
    ASSERT_TRUE(ts.has_value());
    EXPECT_EQ(ts->asText(), "30");
}

// "高级复习" from the tree: the review window over the main window, rated, marked, with its
// note and mastery class shown, handed in.
TEST_F(MainWindowGuiTest, AdvancedReviewRatesMarksShowsTheNoteAndHandsIn) {
    ASSERT_NE(root->OpenMainWindow(surroundings, server.scriptBaseUrl()), nullptr);
    papers::PapersContext& ctx = root->core().context();
    auto field = [&](papers::StudyField f) {
        return modpublic::GetQuestionStudyField(ctx, session().currentQuestionSubject,
                                                session().currentQuestionId, f);
    };
    bool drove = false;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        app::ReviewWindow* review = window().reviewWindow();
        // The question shown and drawn: the window's activation has finished.
        if (drove || !review || !review->isVisible() || !review->controller().starClicksArmed() ||
            !review->findChild<QLabel*>(QStringLiteral("Picture1"))->isVisible())
            return;
        drove = true;
        driver.stop();
        auto child = [&]<typename T>(T*, const char* name) {
            return review->findChild<T*>(QString::fromUtf8(name));
        };
        auto& page = review->page();
        ASSERT_TRUE(WaitUntil([&] { return page.ElementText("ksda").has_value(); }));
        EXPECT_EQ(session().questionNumberText, "1");
        EXPECT_TRUE(child((QLabel*)nullptr, "tsxx(2)")->text().startsWith(QStringLiteral("题型:")));
        EXPECT_FALSE(child((QLabel*)nullptr, "labkksj")->text().isEmpty());
        // The mastery class of the question stands beside its button.
        EXPECT_FALSE(review->controller().state().masteryClass.empty());

        // The rating takes the candidate's clicks (on the option's mark).
        auto choose = [&](const char* name) {
            auto* option = child((QRadioButton*)nullptr, name);
            QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
        };
        choose("xj3");
        choose("XPRadioButton1");
        EXPECT_EQ(field(papers::StudyField::xj), "3");
        EXPECT_EQ(field(papers::StudyField::jh), "1");

        ASSERT_TRUE(frmMain::ZjsjUpdatePz(ctx, 1, "复习时的批注").ok());
        QTest::mouseClick(child((QPushButton*)nullptr, "SmartNetXpButton12"), Qt::LeftButton);
        EXPECT_EQ(session().questionNumberText, "2");
        EXPECT_TRUE(child((QRadioButton*)nullptr, "xj1")->isChecked());
        QTest::mouseClick(child((QPushButton*)nullptr, "SmartNetXpButton11"), Qt::LeftButton);
        EXPECT_EQ(child((QPlainTextEdit*)nullptr, "txtpz")->toPlainText().toStdString(),
                  "复习时的批注");
        EXPECT_TRUE(child((QRadioButton*)nullptr, "xj3")->isChecked());
        EXPECT_TRUE(child((QRadioButton*)nullptr, "XPRadioButton1")->isChecked());
        EXPECT_EQ(field(papers::StudyField::xj), "3");

        QTest::mouseClick(child((QPushButton*)nullptr, "SmartNetXpButton4"), Qt::LeftButton);
        EXPECT_TRUE(child((QPushButton*)nullptr, "buttred")->isVisible());
        EXPECT_FALSE(child((QPushButton*)nullptr, "SmartNetXpButton4")->isVisible());
        EXPECT_EQ(field(papers::StudyField::biaoji), "1");

        prompt.yesNoAnswers = {true};
        QTest::mouseClick(child((QPushButton*)nullptr, "buttjj"), Qt::LeftButton);
    });
    driver.start(50);
    OpenFirstChapterInTestMode("Command1(3)");
    driver.stop();
    ASSERT_TRUE(drove);
    EXPECT_EQ(window().reviewWindow(), nullptr);
    EXPECT_FALSE(session().reviewWindowOpen);
    EXPECT_FALSE(session().TestRunning());
    EXPECT_EQ(prompt.messages.back(), shell::kExamHandInQuestion);
    ASSERT_TRUE(WaitUntil([&] {
        return Js(QStringLiteral("document.body.innerText")).find("试卷名称") != std::string::npos;
    }));
}

}  // namespace
}  // namespace tavlen::testing
