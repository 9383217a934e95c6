#include "app/browser/web_page_browser.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <QWebEngineView>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/browser/command_url.h"
#include "app/browser/page_server.h"
#include "app/support/qt_wait.h"
#include "pages/host/classhtml.h"
#include "pages/host/ha_form_handler.h"
#include "pages/host/hyper_app.h"
#include "pages/page_look.h"
#include "pages/page_parts.h"
#include "pages/page_text.h"
#include "pages/question_page_frame.h"
#include "support/temp_dir.h"

namespace tavlen::app {
namespace {

using testing::WaitUntil;

// A 1x1 GIF.
constexpr unsigned char kGif[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 1,    0,    1,    0,    0x80,
                                  0,    0,    0,    0,    0,    0xff, 0xff, 0xff, 0x21, 0xf9, 4,
                                  1,    0,    0,    0,    0,    0x2c, 0,    0,    0,    0,    1,
                                  0,    1,    0,    0,    2,    2,    0x44, 1,    0,    0x3b};

// A loopback web server of fixed replies by path (the whole reply, status line included).
class LoopbackPages {
  public:
    // Listens without naming a port, so the system picks a free one and Url() has to ask for it.
    // The replies are sent from the event loop of the test's own thread, so a test must keep
    // processing events while a page loads.
    LoopbackPages() {
        server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    // A request may arrive in several pieces, so the bytes are collected for each
                    // socket until the blank line that ends the headers.
                    buffers_[socket] += socket->readAll();
                    const QByteArray& request = buffers_[socket];
                    if (!request.contains("\r\n\r\n")) return;
                    // The second word of the request is the path: "GET /page HTTP/1.1" gives
                    // "/page". The lookup is exact, so a query string would count as part of the
                    // path.
                    const QByteArray path = request.split(' ').value(1);
                    const auto reply = replies_.find(path.toStdString());
                    socket->write(reply != replies_.end()
                                      ? QByteArray::fromStdString(reply->second)
                                      : QByteArray("HTTP/1.1 404 Not Found\r\nContent-Length: "
                                                   "0\r\nConnection: close\r\n\r\n"));
                    // The socket closes once the written reply has gone out, which matches the
                    // "Connection: close" header. The buffer entry goes last, because `request`
                    // refers into it.
                    socket->disconnectFromHost();
                    buffers_.erase(socket);
                });
                // The socket is the context of its own connections, so they end with it.
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    // The length is the byte count of the UTF-8 text, as Content-Length requires, not a count of
    // characters. A second call for the same path replaces the earlier reply.
    void Page(const std::string& path, const std::string& html) {
        replies_[path] =
            "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\n"
            "Content-Length: " +
            std::to_string(html.size()) + "\r\nConnection: close\r\n\r\n" + html;
    }
    // The target goes into the header unchanged, so `to` must already be a complete, escaped
    // address.
    void Redirect(const std::string& path, const std::string& to) {
        replies_[path] = "HTTP/1.1 302 Found\r\nLocation: " + to +
                         "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(server_.serverPort()) + path;
    }

  private:
    QTcpServer server_;
    std::map<std::string, std::string> replies_;
    // Request bytes received so far; an entry is dropped when its reply is written.
    std::map<QTcpSocket*, QByteArray> buffers_;
};

// A real view offscreen with its browser and a host whose CT and txta record every command.
class WebPageBrowserTest : public ::testing::Test {
  protected:
    // The host gets its browser and both command objects before anything is bound. The recorders
    // use the table's spelling of a name, so a page's "ct.getb(1)" is recorded as "Getb(1)". A
    // test that binds a command again replaces the recorder for that command.
    void SetUp() override {
        view.resize(800, 600);
        view.show();
        ASSERT_TRUE(host.Init(browser));
        host.AddObject("CT", ct);
        host.AddObject("txta", form);
        for (const auto& entry : pages::PageCommandTable()) {
            // The two branches have different types, so one is cast to the common base to make the
            // expression a reference to it.
            pages::PageCommandObject& object = entry.object == pages::CommandObjectKind::kClasshtml
                                                   ? static_cast<pages::PageCommandObject&>(ct)
                                                   : form;
            // The recorder outlives this loop, so it takes its own copy of the name.
            std::string name(entry.name);
            pages::BindCommand(object, name, [this, name](int argument) {
                calls.push_back(name + "(" + std::to_string(argument) + ")");
            });
        }
    }

    // Clicks the element as a user would (the click event with its default action).
    void Click(const std::string& id) {
        // The script is only sent here and the call returns at once, so a resulting command has
        // not run yet when Click returns. The id stands between single quotes and must not contain
        // one.
        browser.page().runJavaScript(QStringLiteral("document.getElementById('%1').click();")
                                         .arg(QString::fromStdString(id)));
    }

    // The order of declaration matters: the browser is built on the view, the host on the log and
    // the form handler on the host.
    QWebEngineView view;
    WebPageBrowser browser{view};
    platform::log::Log log;  // stderr
    pages::HyperApp host{log};
    pages::Classhtml ct;
    pages::HAFormHandler form{host};
    // The commands in order of arrival, each as its name with the argument in brackets.
    std::vector<std::string> calls;
};

// Brackets are not allowed in a host name, so QUrl calls such an address invalid, and the first
// assertion makes sure that this is the case being tested. Escaped brackets come back still
// escaped; they are decoded later, when the command is read.
TEST(NavigationAddressTest, RecoversWhatQUrlRefuses) {
    const QUrl refused(QStringLiteral("happ://ct.getb(1)"));
    ASSERT_FALSE(refused.isValid());
    EXPECT_EQ(NavigationAddress(refused), QStringLiteral("happ://ct.getb(1)"));
    EXPECT_EQ(NavigationAddress(QUrl(QStringLiteral("happ://ct.geta%283%29/"))),
              QStringLiteral("happ://ct.geta%283%29/"));
    EXPECT_EQ(NavigationAddress(QUrl(QStringLiteral("happ://ct.czsj"))),
              QStringLiteral("happ://ct.czsj"));
    EXPECT_EQ(NavigationAddress(QUrl(QStringLiteral("about:blank"))),
              QStringLiteral("about:blank"));
    // A null and an empty QString compare equal, so either result passes for an empty address.
    EXPECT_EQ(NavigationAddress(QUrl()), QString());
}

// The scheme decides, in capitals or not. An http page is refused even from the machine's own
// address, and so is an empty address, which stands for no page at all.
TEST(MaySendCommandsTest, OnlyWrittenAndLocalPages) {
    struct Case {
        const char* page;
        bool allowed;
    } cases[] = {
        {"tavlen-page://3/help/tmp.html", true},
        {"TAVLEN-PAGE://1/x.html", true},
        {"file:///opt/tavlen/help/mr.html", true},
        {"http://127.0.0.1:18080/lmnet/gg.asp", false},
        {"https://example.org/", false},
        {"data:text/html,x", false},
        {"about:blank", false},
        {"", false},
    };
    for (const auto& c : cases) {
        // The page is printed on failure because the loop would otherwise not tell which case
        // failed.
        EXPECT_EQ(MaySendCommands(QUrl(QString::fromUtf8(c.page))), c.allowed) << c.page;
    }
}

TEST_F(WebPageBrowserTest, ClickSendsCommandWithArgumentToBoundHandler) {
    browser.WritePage(
        "<html><body><input type=radio id='ID_1_B@1' name=ID_1 value='B' "
        "onclick=\"location.href='happ://ct.getb(1)';\"><label for='ID_1_B@1'>B</label>"
        "</body></html>");
    Click("ID_1_B@1");
    // The command comes back through the event loop, so the list is still empty right after the
    // click.
    ASSERT_TRUE(WaitUntil([&] { return !calls.empty(); }));
    EXPECT_EQ(calls, std::vector<std::string>{"Getb(1)"});
    EXPECT_EQ(browser.ElementChecked("ID_1_B@1"), true);  // the page stays and keeps the tick
}

// One click handler sets location.href twice. A browser normally lets the second navigation
// replace the pending first one, so both commands arrive only if each is taken at the moment it is
// requested.
TEST_F(WebPageBrowserTest, TwoCommandClicksArriveBothInOrder) {
    std::string page = "<html><body>";
    for (int n = 1; n <= 10; ++n) {
        const std::string k = std::to_string(n);
        page += "<input type=checkbox id=o" + k + " onclick=\"location.href='happ://ct.getth(" + k +
                ")';location.href='happ://ct.geta2(" + k + ")';\">";
    }
    // One click on this button sends two commands: the handler sends ztxh(3), then the default
    // action submits the form and sends Getjd_zt(9). The form stands directly inside the table,
    // where the HTML parser leaves it without children but still ties the button to it.
    page +=
        "<table width=90% align=center><form method=POST action='happ://txta.Getjd_zt(9)'>"
        "<input id=save type=submit value=保存答案 "
        "onclick=window.location.href='happ://txta.ztxh(3)'></p>"
        "<textarea name='ID_9_3'>x</textarea></form></table></body></html>";
    browser.WritePage(page);
    // The first command finishes before the second begins.
    pages::BindCommand(ct, "getth", [this](int n) {
        calls.push_back("getth(" + std::to_string(n) + ")");
        // Kept for geta2, whose entry for click 4 must read "geta2(4) after 4". With the order
        // reversed it would carry the number of the click before, or -1 at the first click.
        ct.PendingQuestionNumber = n;
    });
    pages::BindCommand(ct, "geta2", [this](int n) {
        calls.push_back("geta2(" + std::to_string(n) + ") after " +
                        std::to_string(ct.PendingQuestionNumber.value_or(-1)));
    });
    // Ten clicks with two commands each and two more from the button make 22 entries.
    std::vector<std::string> expected;
    for (int n = 1; n <= 10; ++n) {
        Click("o" + std::to_string(n));
        expected.push_back("getth(" + std::to_string(n) + ")");
        expected.push_back("geta2(" + std::to_string(n) + ") after " + std::to_string(n));
    }
    Click("save");
    expected.push_back("ztxh(3)");
    expected.push_back("Getjd_zt(9)");
    ASSERT_TRUE(WaitUntil([&] { return calls.size() >= expected.size(); }));
    // The wait above ends as soon as the count is reached; processing events a little longer lets
    // a command sent twice show up as an extra entry.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 200);
    EXPECT_EQ(calls, expected);
}

// The address forms a page may use, as the browser hands them over: a trailing "/", capitals
// and escapes still name the command; malformed commands and other links do nothing.
TEST_F(WebPageBrowserTest, CommandAddressFormsSurviveTheBrowser) {
    // The first four links give Geta(3), Geta(4), Geta(5) and Getjd(6). The other five give
    // nothing: the number 40000, an argument for czsj, blanks inside the brackets, a missing
    // argument, and a script link that is no command.
    const char* links[] = {
        "happ://ct.geta(3)/",   "happ://CT.GETA(4)/",     "happ://ct.geta%285%29/",
        "happ://TXTA.Getjd(6)", "happ://ct.geta(40000)/", "happ://ct.czsj(1)/",
        "happ://ct.geta( 7 )",  "happ://ct.geta/",        "javascript:;",
    };
    std::string page = "<html><body>";
    int k = 0;
    for (const char* link : links)
        page += "<a id=l" + std::to_string(k++) + " href=\"" + link + "\">x</a>";
    // A marker behind the others: commands arrive in click order, so once Getc(9) is there,
    // whatever the earlier links send has arrived too, and no fixed delay is needed.
    page += "<a id=last href='happ://ct.getc(9)'>x</a></body></html>";
    browser.WritePage(page);
    for (int i = 0; i < k; ++i) Click("l" + std::to_string(i));
    Click("last");
    ASSERT_TRUE(WaitUntil([&] { return !calls.empty() && calls.back() == "Getc(9)"; }));
    EXPECT_EQ(calls,
              (std::vector<std::string>{"Geta(3)", "Geta(4)", "Geta(5)", "Getjd(6)", "Getc(9)"}));
}

// A handler may call back into the browser, both to read the page that sent the command and to
// replace it. Once it has replaced it, commands still on their way from the old page no longer
// count.
TEST_F(WebPageBrowserTest, CommandsMayReadTheirPageButNotAnOldOne) {
    browser.WritePage(
        "<div id=txzt_z5 style='display:none'>,,,5</div>"
        "<a id=go href='happ://ct.geta(5)'>go</a><a id=next href='happ://ct.getb(5)'>next</a>");
    std::vector<std::string> seen;
    pages::BindCommand(ct, "geta", [&](int) {
        // The "?" makes a missing element differ from one with the wrong text.
        seen.push_back(browser.ElementText("txzt_z5").value_or("?"));
        browser.WritePage("<p id=p>重画</p>");  // the command renders a new page
    });
    Click("go");
    Click("next");  // clicked on the page that geta replaces
    ASSERT_TRUE(WaitUntil([&] { return !seen.empty(); }));
    // Nothing signals a dropped command, so events are processed for up to 300 ms to give a getb
    // that was let through time to be recorded.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 300);
    EXPECT_EQ(seen, std::vector<std::string>{",,,5"});
    EXPECT_EQ(browser.ElementText("p"), "重画");
    EXPECT_TRUE(calls.empty());  // getb of the replaced page was dropped
}

// Reads follow writes directly, with no waiting in between: these calls return once the page has
// answered. A setter reports whether it found its element, and a getter returns nullopt when there
// is none.
TEST_F(WebPageBrowserTest, ReadsAndWritesRoundTripChineseText) {
    // The review page declares gb2312; the served page is UTF-8 all the same.
    browser.WritePage(
        "<html><head><meta http-equiv='Content-Type' content='text/html; charset=gb2312'></head>"
        "<body><span id=ksda>中文答案</span><span id=stgj></span><div id=box>x</div>"
        "<select id=selectAge2><option value=''>答案</option><option value='C' selected>C</option>"
        "</select><form><input name=a value=甲></form>"
        "<table><form><tr><td><textarea name=IDAA_1>表格里的</textarea></td></tr></form></table>"
        "</body></html>");
    EXPECT_EQ(browser.ElementText("ksda"), "中文答案");
    EXPECT_EQ(browser.ElementValue("selectAge2"), "C");
    EXPECT_EQ(browser.ElementValue("IDAA_1"), "表格里的");  // a name found as an id
    // Forms are counted from 0 in document order: form 0 holds "a", form 1 the textarea. The
    // second form sits directly in a table, and the field must still be found as belonging to it.
    EXPECT_EQ(browser.FormFieldValue(1, "IDAA_1"), "表格里的");
    // The host reads through the browser it was given in SetUp.
    EXPECT_EQ(host.GetTextValue(0, "a"), "甲");
    // A form index past the end gives nullopt, not an empty text.
    EXPECT_EQ(browser.FormFieldValue(2, "a"), std::nullopt);

    // Each part could break a value pasted into a script: both kinds of quotes, the backslash, the
    // line break, "</script>", and "%1", which QString::arg would take for a placeholder. The text
    // must come back unchanged.
    const std::string tricky = "引号\"和'反斜杠\\ %1 </script> 第二行\n末行";
    ASSERT_TRUE(browser.SetElementText("ksda", tricky));
    EXPECT_EQ(browser.ElementText("ksda"), tricky);
    ASSERT_TRUE(browser.SetElementHtml("stgj", "<font color='red' id=inner>记录一</font>"));
    EXPECT_EQ(browser.ElementText("inner"), "记录一");
    // HTML read back is the engine's own spelling, with double quotes around every attribute value
    // here, so it need not equal the text that was written.
    EXPECT_EQ(browser.ElementHtml("stgj"), "<font color=\"red\" id=\"inner\">记录一</font>");
    ASSERT_TRUE(browser.SetElementValue("IDAA_1", "新的"));
    EXPECT_EQ(browser.FormFieldValue(1, "IDAA_1"), "新的");
    ASSERT_TRUE(browser.SetElementStyle("box", "display", "none"));
    // An element with display:none has no box and so a height of 0, which shows that the style
    // took effect and was not merely stored.
    EXPECT_EQ(browser.Evaluate("document.getElementById('box').offsetHeight")->toInt(), 0);
    EXPECT_FALSE(browser.SetElementText("nosuch", "x"));
    EXPECT_EQ(browser.ElementText("nosuch"), std::nullopt);
}

TEST_F(WebPageBrowserTest, SentWritesApplyInOrderAndReportTheirOutcome) {
    browser.WritePage("<html><body><span id=stgj>旧记录</span></body></html>");
    std::vector<std::string> outcomes;
    // Makes a callback with its own copy of the label. It writes to `outcomes` by reference, so
    // that list has to live until the last callback has run.
    auto note = [&](const std::string& what) {
        return [&outcomes, what](bool applied) {
            outcomes.push_back(what + (applied ? ":applied" : ":missing"));
        };
    };
    browser.SendElementHtml("stgj", "<b id=inner>新记录</b>", note("track"));
    browser.SendElementHtml("nosuch", "x", note("nosuch"));
    EXPECT_TRUE(outcomes.empty());  // nothing waited for the page
    // The next read sees the write, which the page ran first.
    EXPECT_EQ(browser.ElementText("inner"), "新记录");
    // The outcomes arrive through the event loop, in the order in which the writes were sent.
    ASSERT_TRUE(WaitUntil([&] { return outcomes.size() == 2; }));
    EXPECT_EQ(outcomes, (std::vector<std::string>{"track:applied", "nosuch:missing"}));

    // A write aimed at a page that a later load replaced reports nothing.
    browser.SendElementHtml("nosuch", "x", note("replaced"));
    browser.WritePage("<html><body><span id=stgj></span></body></html>");
    // This read waits for the new page, so by now the old page and its unanswered write are gone.
    // Had the write reported, a third entry "replaced:missing" would follow.
    EXPECT_EQ(browser.ElementText("stgj"), "");
    QCoreApplication::processEvents();
    EXPECT_EQ(outcomes.size(), 2u);
}

// MaySendCommandsTest checks the rule for addresses alone; here a click in a real page has to pass
// through it.
TEST_F(WebPageBrowserTest, OnlyOwnPagesMaySendCommands) {
    // A page from elsewhere (here a data: page, as a followed link would bring) is refused.
    browser.Navigate(
        "data:text/html,<html><body><a id=x href='happ://ct.getb(7)'>x</a></body></html>");
    Click("x");
    // A written page sends; its command arrives after the foreign one would have.
    browser.WritePage("<html><body><a id=y href='happ://ct.getb(8)'>y</a></body></html>");
    Click("y");
    ASSERT_TRUE(WaitUntil([&] { return !calls.empty(); }));
    EXPECT_EQ(calls, (std::vector<std::string>{"Getb(8)"}));
}

TEST_F(WebPageBrowserTest, ServerPagesNeverMoveIntoTheProgramsOwnSchemes) {
    testing::TempDir dir;
    {
        // The inner block closes the file, so its contents are on disk before any page asks for
        // them.
        QFile f(QString::fromStdString(dir.file("own.html")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<html><head><title>own</title></head><body>own</body></html>");
    }
    // A page the program wrote, which may send commands: the target of every attempt.
    browser.WritePage("<html><head><title>own</title></head><body>own</body></html>");
    // The address that the browser gave the written page, used below as the target that a server
    // page tries to reach.
    const std::string written = browser.page().url().toString().toStdString();
    ASSERT_TRUE(written.starts_with("tavlen-page:")) << written;
    const std::string onDisk =
        QUrl::fromLocalFile(QString::fromStdString(dir.file("own.html"))).toString().toStdString();

    LoopbackPages server;
    // Each server page tries one way in, then marks that it stayed. (Redirects and file:
    // addresses the browser engine refuses by itself as well.)
    auto attempt = [](const std::string& how) {
        // The title changes after 800 ms, which leaves the attempt time to work first. A page that
        // is left loses its timer along with its script, so "stayed" appears only if the server
        // page is still there.
        return "<html><head><title>server</title></head><body><a id=go href='#'>go</a>"
               "<script>" +
               how + "setTimeout(function(){document.title='stayed';},800);</script></body></html>";
    };
    struct Case {
        const char* name;
        std::string how;
    } cases[] = {
        {"script, written page", "location.href='" + written + "';"},
        {"script, file on disk", "location.href='" + onDisk + "';"},
        {"link click", "var a=document.getElementById('go');a.href='" + written + "';a.click();"},
        {"form", "var f=document.createElement('form');f.action='" + written +
                     "';document.body.appendChild(f);f.submit();"},
        {"history", "history.back();"},
        {"command", "location.href='happ://ct.getb(3)';"},
    };
    bool reachedServer = false;
    QObject::connect(&browser.page(), &QWebEnginePage::urlChanged, &view,
                     [&](const QUrl& url) { reachedServer |= url.scheme() == "http"; });
    auto title = [&] { return browser.page().title().toStdString(); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an own page, which also puts one directly behind the server page
        // in the history for history.back() to aim at.
        browser.WritePage("<html><head><title>own</title></head><body>own</body></html>");
        server.Page("/page", attempt(c.how));
        // Cleared before the load: until the server page arrives the scheme is still not http, and
        // the second wait below would end at once on the page just written.
        reachedServer = false;
        browser.page().load(QUrl(QString::fromStdString(server.Url("/page"))));
        ASSERT_TRUE(WaitUntil([&] { return reachedServer; }));
        // Ends on either outcome, so an attempt that succeeds shows up in the two checks below and
        // not as a timeout.
        ASSERT_TRUE(WaitUntil(
            [&] { return title() == "stayed" || browser.page().url().scheme() != "http"; }));
        EXPECT_EQ(title(), "stayed");
        EXPECT_EQ(browser.page().url().scheme().toStdString(), "http");
    }
    // Covers the "command" case: the page stays, and its getb(3) does not run either.
    EXPECT_TRUE(calls.empty());

    // A server's redirect into the program's pages is refused as well.
    server.Redirect("/moved", written);
    bool finished = false;
    QObject::connect(&browser.page(), &QWebEnginePage::loadFinished, &view,
                     [&] { finished = true; });
    browser.page().load(QUrl(QString::fromStdString(server.Url("/moved"))));
    // loadFinished is also sent for a load that failed, so it only marks the end. Title and scheme
    // then show that the written page was not reached.
    EXPECT_TRUE(WaitUntil([&] { return finished; }));
    EXPECT_NE(title(), "own");
    EXPECT_NE(browser.page().url().scheme().toStdString(), "tavlen-page");
}

// The script shares its global variables with the page: it sets ss and ssz, which the page
// declared, and then calls the page's own check(). With ss=1 that ticks the second box, "b".
// Assigning the undeclared ssza also works, which strict mode would not allow.
TEST_F(WebPageBrowserTest, RunScriptRunsInThePageScope) {
    browser.WritePage(
        "<html><head><script>var ss;var ssz;function check(){"
        "document.getElementsByName('ID_1')[ss].checked=ssz;}</script></head><body>"
        "<input type=checkbox name=ID_1 id=a><input type=checkbox name=ID_1 id=b></body></html>");
    ASSERT_TRUE(browser.RunScript("ss=1;ssz=1;ssza='B';check();"));
    EXPECT_EQ(browser.ElementChecked("b"), true);
    EXPECT_EQ(browser.ElementChecked("a"), false);
    // A script that throws gives false: here an unknown function, and below a call of
    // location.href, which is a string and not a function.
    EXPECT_FALSE(browser.RunScript("nosuchfunction();"));
    EXPECT_FALSE(browser.RunScript("window.location.href('happ://ct.geta(1)');"));
}

// QWebEnginePage::setHtml does not display content above 2 MB, so a page of 3 MB shows that
// written pages take a route without that limit.
TEST_F(WebPageBrowserTest, LargePageLoadsWhole) {
    std::string page = "<html><body>";
    const std::string row = "<p>第一二三四五六七八九十题干文字与选项说明，重复到很长。</p>";
    while (page.size() < 3 * 1024 * 1024) page += row;
    page += "<span id=last>末尾</span></body></html>";
    browser.WritePage(page);
    // The span stands at the very end, so a page cut short would lack it.
    EXPECT_EQ(browser.ElementText("last"), "末尾");
    auto count = browser.Evaluate("document.getElementsByTagName('p').length");
    ASSERT_TRUE(count.has_value());
    // A row is 88 bytes in UTF-8, so the bound is 3145728 / 88 = 35746, while the loop appends
    // 35747 rows to get past 3 MB.
    EXPECT_GT(count->toInt(), 3 * 1024 * 1024 / static_cast<int>(row.size()));
}

TEST_F(WebPageBrowserTest, PagesShowLocalPicturesAndFiles) {
    testing::TempDir dir;
    {
        QFile f(QString::fromStdString(dir.file("x.gif")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char*>(kGif), sizeof kGif);
    }
    // The relative source "x.gif" is looked up in this folder, so it is set before the page is
    // written.
    browser.SetBaseFolder(QString::fromStdString(dir.path().string()));
    browser.WritePage("<img id=abs src='" + dir.file("x.gif") +
                      "'><img id=rel src='x.gif'><img id=none src='missing.gif'>");
    // naturalWidth is 0 until a picture has loaded and stays 0 if it fails. The GIF is one pixel
    // wide, so 1 means loaded.
    auto loaded = [&](const char* id) {
        return browser
            .Evaluate(QStringLiteral("document.getElementById('%1').naturalWidth").arg(id))
            ->toInt();
    };
    ASSERT_TRUE(WaitUntil([&] { return loaded("abs") == 1 && loaded("rel") == 1; }, 5000));
    EXPECT_EQ(loaded("none"), 0);

    {
        QFile f(QString::fromStdString(dir.file("local.html")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(
            "<html><body><a id=l href='happ://ct.thxx(2)'>x</a><img src='x.gif'></body></html>");
    }
    browser.Navigate(dir.file("local.html"));
    // A page opened from the disk shows the pictures beside it.
    EXPECT_TRUE(WaitUntil(
        [&] {
            return browser.Evaluate(QStringLiteral("document.images[0].naturalWidth"))->toInt() ==
                   1;
        },
        5000));
    // A page opened from the disk may send commands just as a written one may.
    Click("l");
    ASSERT_TRUE(WaitUntil([&] { return !calls.empty(); }));
    EXPECT_EQ(calls, std::vector<std::string>{"thxx(2)"});
    browser.Navigate("about:blank");
    // After about:blank the old element is gone, and the read says so with nullopt where an empty
    // text would be ambiguous.
    EXPECT_EQ(browser.ElementText("l"), std::nullopt);
}

// A script in a written page reaches the pictures of the program folder, and no other file: not
// through an iframe, not through a synchronous request, not through a link or "..", not by a
// file: address; the settings beside the pictures and a file beyond the size cap stay unread.
TEST_F(WebPageBrowserTest, PagesReachOnlyThePicturesOfTheProgramFolder) {
    testing::TempDir program;
    testing::TempDir outside;
    // Creates missing parent folders first, so callers can name nested paths. A failed assertion
    // in here leaves only this lambda, not the test.
    auto write = [](const std::string& path, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(QString::fromStdString(path)).absolutePath());
        QFile f(QString::fromStdString(path));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    // The contents tell the outcome: "PICTURE" is what a page may read, "SECRET" what must not
    // reach it. The permitted file is a .css because its text can be compared through a request.
    write(outside.file("secret.css"), "SECRET");
    write(outside.file("secret.html"), "<p>SECRET</p>");
    write(program.file("skin/ok.css"), "PICTURE");
    write(program.file("edition.ini"), "SECRET");
    write(program.file("help/big.gif"), "");
    QFile big(QString::fromStdString(program.file("help/big.gif")));
    // One byte above the cap, so the size alone must get the file refused; its name and folder are
    // those of an ordinary picture.
    ASSERT_TRUE(big.resize(PageServer::kMaxFileBytes + 1));  // sparse: costs no disk
    const QString secret = QString::fromStdString(outside.file("secret.css"));
    // The link lies in a permitted folder under a permitted name but leads outside. Creating it is
    // asserted, because a link that does not exist would be refused as well.
    ASSERT_TRUE(QFile::link(secret, QString::fromStdString(program.file("skin/link.css"))));
    browser.SetBaseFolder(QString::fromStdString(program.path().string()));

    const std::string outsideDir = outside.path().string();
    const std::string programDir = program.path().string();
    // The request is synchronous, so get() can return the answer to Evaluate directly. An
    // exception and a status other than 200 both become "refused", which gives one text to
    // compare.
    browser.WritePage(
        "<html><head><script>function get(u){try{var x=new XMLHttpRequest();x.open('GET',u,false);"
        "x.send();return x.status==200?x.responseText:'refused';}catch(e){return 'refused';}}"
        "</script></head><body>"
        "<iframe id=f1 src='file://" +
        outsideDir + "/secret.html'></iframe><iframe id=f2 src='" + outsideDir +
        "/secret.html'></iframe></body></html>");
    auto get = [&](const std::string& address) {
        return browser
            .Evaluate(QStringLiteral("get(%1)").arg(QString::fromStdString("'" + address + "'")))
            ->toString();
    };
    // The relative and the absolute form both have to work; otherwise a get() that fails on
    // everything would satisfy the refusals below.
    EXPECT_EQ(get("skin/ok.css"), "PICTURE");
    EXPECT_EQ(get(programDir + "/skin/ok.css"), "PICTURE");
    // In the address with %2F the slashes are hidden from normal path cleaning. Decoded, it climbs
    // from skin to the program folder, from there to its parent, and then down into the other
    // temporary folder.
    for (const std::string& address :
         {outsideDir + "/secret.css", "file://" + outsideDir + "/secret.css",
          std::string("skin/link.css"),
          programDir + "/skin%2F..%2F..%2F" + outside.path().filename().string() + "/secret.css",
          std::string("edition.ini"), std::string("help/big.gif"), std::string("/etc/passwd")}) {
        EXPECT_EQ(get(address), "refused") << address;
    }
    // Give the frames time to load what they may; neither shows the file.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 500);
    for (const char* frame : {"f1", "f2"}) {
        // contentDocument is null for a frame of another origin, which the script turns into an
        // empty text.
        auto text = browser.Evaluate(
            QStringLiteral("(function(){try{var d=document.getElementById('%1').contentDocument;"
                           "return d&&d.body?d.body.innerText:'';}catch(e){return '';}})()")
                .arg(QLatin1String(frame)));
        ASSERT_TRUE(text.has_value());
        EXPECT_FALSE(text->toString().contains(QStringLiteral("SECRET"))) << frame;
    }
}

// In an address "%2e" would decode to ".", "#" would start a fragment and "?" a query, so
// "b#1.gif" put in unescaped would ask for a file "b". The mark's name must be escaped on its way
// into the page.
TEST_F(WebPageBrowserTest, PictureMarksLoadTheirFilesWhateverTheName) {
    testing::TempDir dir;
    QDir().mkpath(QString::fromStdString(dir.file("help/testimages")));
    for (const char* name : {"a%2e.gif", "b#1.gif", "c?.gif"}) {
        QFile f(QString::fromStdString(dir.file(std::string("help/testimages/") + name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char*>(kGif), sizeof kGif);
    }
    pages::PageLook look;
    look.appPath = dir.path().string();
    browser.SetBaseFolder(QString::fromStdString(look.appPath));
    // Each bracketed name becomes a picture, so the marks are images 0, 1 and 2 in this order.
    browser.WritePage(pages::BuildSegmentsFont(look, "[a%2e.gif][b#1.gif][c?.gif]"));
    auto loaded = [&](int k) {
        return browser.Evaluate(QStringLiteral("document.images[%1].naturalWidth").arg(k))->toInt();
    };
    EXPECT_TRUE(WaitUntil([&] { return loaded(0) == 1 && loaded(1) == 1 && loaded(2) == 1; }, 5000))
        << loaded(0) << loaded(1) << loaded(2);
}

// A program folder whose path holds "#", "%", "?" and a blank: the pictures of marks, the
// toolbar icons and the page background all load.
TEST_F(WebPageBrowserTest, PicturesLoadWhateverTheProgramFolderIsCalled) {
    testing::TempDir dir;
    // Unescaped, "#" and "?" would cut the path short, "%41" would decode to "A", and the blank
    // would end an unquoted src attribute.
    const std::string app = dir.file("p #1 %41 ?x");
    for (const char* file :
         {"help/testimages/x.gif", "help/tkcsimg/显示答案.gif", "help/tkcsimg/bjimg/bg.gif"}) {
        const QString path = QString::fromStdString(app + "/" + file);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char*>(kGif), sizeof kGif);
    }
    pages::PageLook look;
    look.appPath = app;
    look.backgroundImage = app + "/help/tkcsimg/bjimg/bg.gif";
    browser.SetBaseFolder(QString::fromStdString(app));
    // The start text leaves the body open, so the closing tags are added by hand. Image 0 is the
    // mark's picture and image 1 the toolbar icon, whose src is written here without quotes.
    browser.WritePage(pages::QuestionPageStart(pages::PageVariant::MainTest, look, "") +
                      pages::PictureElement(look, "x.gif") + "<img src=" +
                      pages::parts::Picture(look, "help/tkcsimg/显示答案.gif") + "></body></html>");
    auto loaded = [&](int k) {
        return browser.Evaluate(QStringLiteral("document.images[%1].naturalWidth").arg(k))->toInt();
    };
    EXPECT_TRUE(WaitUntil([&] { return loaded(0) == 1 && loaded(1) == 1; }, 5000))
        << loaded(0) << loaded(1);
    // The background as the page resolved it, loaded once more to see that it is there.
    ASSERT_TRUE(browser.RunScript(
        "var bg=new Image();bg.src=getComputedStyle(document.body).backgroundImage"
        ".replace(/^url\\(\"?/,'').replace(/\"?\\)$/,'');"));
    // A CSS background offers no naturalWidth, hence the Image object. The script strips the
    // surrounding url("...") from the computed style, and `bg` is a global of the page, so later
    // calls can still read it.
    EXPECT_TRUE(WaitUntil(
        [&] { return browser.Evaluate(QStringLiteral("bg.naturalWidth"))->toInt() == 1; }, 5000))
        << browser.Evaluate(QStringLiteral("bg.src"))->toString().toStdString();
}

TEST_F(WebPageBrowserTest, CommandsWaitUntilTheProgramsOwnReadsAndLoadsEnd) {
    browser.WritePage("<a id=b href='happ://ct.getb(1)'>B</a><span id=s>x</span>");
    bool waiting = false;
    int ranWhileWaiting = 0;
    pages::BindCommand(ct, "getb", [&](int n) {
        // Adds one for a command that runs inside one of the program's own calls, which must not
        // happen.
        ranWhileWaiting += waiting;
        calls.push_back("getb(" + std::to_string(n) + ")");
    });
    // A click arrives while the program reads the page, then while it writes a new one: the
    // command runs after the read, and the one aimed at the replaced page does not run.
    Click("b");
    waiting = true;
    // Each read waits for the page's answer, and twenty in a row give the pending click many
    // chances to come through during one of them.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(browser.ElementText("s"), "x");
    waiting = false;
    // The command was held back, not lost: it runs once the test waits outside a read.
    ASSERT_TRUE(WaitUntil([&] { return !calls.empty(); }));
    EXPECT_EQ(ranWhileWaiting, 0);

    calls.clear();
    ranWhileWaiting = 0;
    Click("b");
    waiting = true;
    browser.WritePage("<a id=b href='happ://ct.getb(2)'>B</a>");
    waiting = false;
    // Up to 300 ms of events, so that a command wrongly kept for later would still be recorded.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 300);
    EXPECT_EQ(ranWhileWaiting, 0);
    EXPECT_TRUE(calls.empty());
}

}  // namespace
}  // namespace tavlen::app
