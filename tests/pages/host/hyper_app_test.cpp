#include "pages/host/hyper_app.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "pages/host/classhtml.h"
#include "pages/host/ha_form_handler.h"
#include "support/browser/headless_browser.h"
#include "support/temp_dir.h"

namespace tavlen::pages {
namespace {

// A window with one host, its Classhtml registered as "CT" and its HAFormHandler as "txta";
// every table command records its call.
class HostFixture : public ::testing::Test {
  protected:
    // Init connects the host to the browser before the objects are registered. Every table entry
    // must be accepted by the object of its kind, so an entry that its object refuses stops the
    // test here.
    void SetUp() override {
        ASSERT_TRUE(host.Init(browser));
        host.AddObject("CT", ct);
        host.AddObject("txta", form);
        for (const auto& entry : PageCommandTable()) {
            // The cast gives both branches the common base type; ct and form have different
            // classes, which the conditional operator could not otherwise join in one reference.
            PageCommandObject& object = entry.object == CommandObjectKind::kClasshtml
                                            ? static_cast<PageCommandObject&>(ct)
                                            : form;
            // The recorder keeps its own copy of the table's spelling. A call is therefore logged
            // as "Geta(3)" even when the URL says GETA.
            std::string name(entry.name);
            ASSERT_TRUE(object.Bind(name, [this, name](int argument) {
                calls.push_back(name + "(" + std::to_string(argument) + ")");
            }));
        }
    }

    // A navigation as the browser reports it.
    void Navigate(const std::string& url) { browser.SimulateNavigation(url); }

    // Every line the host has written to tavlen.log.
    std::string Logged() const {
        // The file is opened afresh on each call and read from the start, so lines from earlier
        // commands of the same test are included.
        std::ifstream in(dir.file(platform::log::kLogFileName));
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Members are built in this order and destroyed in reverse: the log file needs the directory,
    // the host needs the log, and form needs the host. Moving one above what it refers to would
    // break that.
    testing::TempDir dir;
    platform::log::Log log{dir.file(platform::log::kLogFileName)};
    platform::browser::HeadlessBrowser browser;
    HyperApp host{log};
    Classhtml ct;
    HAFormHandler form{host};
    std::vector<std::string> calls;
};

// Object and command names match without regard to case, also when percent escapes hide some
// letters: "%63t.%67eta(3)" decodes to "ct.geta(3)". A command without an argument reaches its
// callback with 0, and leading zeros are dropped, so 00012 arrives as 12.
TEST_F(HostFixture, DispatchesWellFormedCommands) {
    struct Case {
        std::string url;
        std::string call;
    } cases[] = {
        {"happ://ct.geta(3)/", "Geta(3)"},
        {"happ://ct.geta(3)", "Geta(3)"},
        {"happ://CT.GETA(3)/", "Geta(3)"},
        {"happ://ct.geta%283%29/", "Geta(3)"},
        {"happ://%63t.%67eta(3)", "Geta(3)"},
        {"happ://TXTA.getjd(5)", "Getjd(5)"},
        {"happ://txta.Getjd_zt_A3(12)/", "Getjd_zt_A3(12)"},
        {"happ://ct.czsj/", "czsj(0)"},
        {"happ://ct.CtWzst", "CtWzst(0)"},
        {"happ://ct.kmjd(0)", "kmjd(0)"},
        {"happ://ct.getb2(-7)", "Getb2(-7)"},
        {"happ://ct.getb2(00012)", "Getb2(12)"},
    };
    for (const auto& c : cases) {
        // Emptied for each case, so the comparison below also proves that the URL caused exactly
        // one call.
        calls.clear();
        // True means the host has taken the navigation as a command, so the browser must not load
        // it as a page.
        EXPECT_TRUE(host.MainIE_Sink_BeforeNavigate2(c.url)) << c.url;
        EXPECT_EQ(calls, std::vector<std::string>{c.call}) << c.url;
    }
}

TEST_F(HostFixture, CancelsButDropsMalformedOrUnknownCommands) {
    const char* urls[] = {
        "happ://ct.geta/",         // argument missing
        "happ://ct.czsj(1)/",      // argument it does not take
        "happ://ct.geta(40000)/",  // outside the 16-bit range
        "happ://ct.geta( 3 )/",    // blanks
        "happ://ct.geta(%203)/",   // a blank after decoding
        "happ://ct.nosuch(1)/",    // not in the table
        "happ://ct.getjd(1)/",     // a txta command sent to CT
        "happ://txta.getb(1)/",    // a CT command sent to txta
        "happ://xx.geta(1)/",      // object not registered
        "happ://ct.geta(3)//",     // only one "/" is dropped
        "happ://ct.geta(3);ct.czsj", "happ://ct.geta(3)?x=1",
        "happ://ct.%E4%B8%AD(1)",  // UTF-8 bytes in the name
        "happ://ct.%D6%D0(1)",     // GBK bytes in the name
        "happ://ct.geta(%D6%D0)",    "happ://",
    };
    for (const char* url : urls) {
        EXPECT_TRUE(host.MainIE_Sink_BeforeNavigate2(url)) << url;
        // Each drop leaves its command and reason in the log.
        const std::string logged = Logged();
        const std::string text = std::string(url).substr(7);
        EXPECT_NE(logged.find("page command dropped"), std::string::npos) << url;
        EXPECT_NE(logged.find(HyperApp::DecodeHex(
                      text.ends_with("/") ? text.substr(0, text.size() - 1) : text)),
                  std::string::npos)
            << url << "\n"
            << logged;
    }
    // The streamed text is evaluated only when the check fails, and then calls holds at least one
    // entry, so front() has something to return.
    EXPECT_TRUE(calls.empty()) << calls.front();
}

// The prefix has to stand at the very start, in lower case and with both slashes. Anything else
// returns false and is left to the browser.
TEST_F(HostFixture, LeavesOtherNavigationsAlone) {
    for (const char* url : {"about:blank", "javascript:;", "file:///tmp/x.html",
                            "HAPP://ct.geta(1)", "happ:ct.geta(1)", "http://happ://ct.geta(1)"}) {
        EXPECT_FALSE(host.MainIE_Sink_BeforeNavigate2(url)) << url;
    }
    EXPECT_TRUE(calls.empty());
}

TEST_F(HostFixture, UnboundCommandDoesNothing) {
    // Binding an empty function takes the recorder away again. Bind still returns true, because
    // the name does belong to this object.
    ASSERT_TRUE(ct.Bind("getb", {}));
    EXPECT_FALSE(ct.IsBound("GETB"));
    EXPECT_TRUE(host.MainIE_Sink_BeforeNavigate2("happ://ct.getb(1)"));
    EXPECT_TRUE(calls.empty());
    EXPECT_NE(Logged().find("ct.getb(1): not bound in this window"), std::string::npos) << Logged();
    EXPECT_FALSE(ct.Bind("getjd", [](int) {}));  // not a command of CT
    // BindCommand turns the refusal that Bind reports as false into an exception, so a caller
    // cannot overlook a wrong name.
    EXPECT_THROW(BindCommand(ct, "getjd", [](int) {}), std::logic_error);
}

TEST_F(HostFixture, BrowserNavigationsReachTheHostInOrder) {
    Navigate("happ://ct.getth(7)");
    Navigate("happ://ct.geta2(7)");
    Navigate("about:blank");
    EXPECT_EQ(calls, (std::vector<std::string>{"getth(7)", "geta2(7)"}));
}

TEST_F(HostFixture, FirstCommandOfAClickFinishesBeforeTheSecond) {
    // getth leaves the question for the option command, as the practice page relies on.
    ASSERT_TRUE(ct.Bind("getth", [this](int n) {
        calls.push_back("getth start");
        ct.PendingQuestionNumber = n;
        calls.push_back("getth end");
    }));
    // value_or(-1) makes a missing number visible in the record: if getth had not finished first,
    // the text would end in "pending -1".
    ASSERT_TRUE(ct.Bind("geta2", [this](int n) {
        calls.push_back("geta2 " + std::to_string(n) + " pending " +
                        std::to_string(ct.PendingQuestionNumber.value_or(-1)));
        ct.PendingQuestionNumber.reset();
    }));
    // One click assigns location.href twice. Each assignment must run its command to the end
    // before the script goes on; if the second replaced the first, getth would be lost.
    browser.WritePage(
        "<input type=radio id=o name=ID_7_7 value=A "
        "onclick=\"location.href='happ://ct.getth(7)';location.href='happ://ct.geta2(7)';\">");
    ASSERT_TRUE(browser.Click("o"));
    EXPECT_EQ(calls, (std::vector<std::string>{"getth start", "getth end", "geta2 7 pending 7"}));
    EXPECT_FALSE(ct.PendingQuestionNumber.has_value());
}

// The exception stops at the host: the navigation still counts as taken, the exception's text goes
// to the log, and the host goes on serving commands.
TEST_F(HostFixture, FailingCallbackIsContainedAndTheNextCommandRuns) {
    ASSERT_TRUE(ct.Bind("getb", [](int) -> void { throw std::runtime_error("no database"); }));
    EXPECT_TRUE(host.MainIE_Sink_BeforeNavigate2("happ://ct.getb(1)"));
    EXPECT_TRUE(host.MainIE_Sink_BeforeNavigate2("happ://ct.getc(2)"));
    EXPECT_EQ(calls, std::vector<std::string>{"Getc(2)"});
    EXPECT_NE(Logged().find("page command failed"), std::string::npos);
    EXPECT_NE(Logged().find("ct.getb(1): no database"), std::string::npos) << Logged();
}

TEST_F(HostFixture, HostWithoutTxtaDropsItsCommands) {
    platform::browser::HeadlessBrowser practiceBrowser;
    // This host shares ct with the fixture's host but has no txta registered. Getjd is dropped
    // here although form has it bound.
    HyperApp practiceHost{log};
    ASSERT_TRUE(practiceHost.Init(practiceBrowser));
    practiceHost.AddObject("CT", ct);
    EXPECT_TRUE(practiceHost.MainIE_Sink_BeforeNavigate2("happ://txta.Getjd(3)"));
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(practiceHost.MainIE_Sink_BeforeNavigate2("happ://ct.getth(3)"));
    EXPECT_EQ(calls, std::vector<std::string>{"getth(3)"});
}

// After Release the browser's navigations no longer arrive, and reading a field gives empty text
// instead of failing.
TEST_F(HostFixture, ReleasedHostNoLongerHearsItsBrowser) {
    host.Release();
    Navigate("happ://ct.geta(1)");
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(host.GetTextValue(0, "x"), "");
}

// Forms are counted from 0 in page order, and the first field of the given name wins. A missing
// page, form or field and a negative index all give an empty string, so a caller cannot tell these
// from an empty field.
TEST_F(HostFixture, GetTextValueReadsNamedFieldOfForm) {
    EXPECT_EQ(host.GetTextValue(0, "IDAA_1"), "");  // nothing written yet
    browser.WritePage("<p>no forms here</p>");
    EXPECT_EQ(form.GetTextValue(0, "IDAA_1"), "");
    // The review page's save form: a form inside a table, whose text area the parser moves
    // out of the form element but keeps in the form.
    browser.WritePage(
        "<form action='happ://ct.x'><input name=IDAA_1 value=first></form>"
        "<br><table width=90% align=center><form method=POST action='happ://txta.Getjd_zt_A3(4)'>"
        "<input type=submit value=保存答案 onclick=\"location.href='happ://txta.ztxh(2)'\"></p>"
        "<textarea name='IDAA_1'>已答 \"内容\"</textarea><textarea name='IDAA_1'>second</textarea>"
        "</form></table>");
    EXPECT_EQ(host.GetTextValue(0, "IDAA_1"), "first");
    EXPECT_EQ(host.GetTextValue(1, "IDAA_1"), "已答 \"内容\"");
    EXPECT_EQ(host.GetTextValue(1, "idaa_1"), "");  // names compared with case
    EXPECT_EQ(host.GetTextValue(2, "IDAA_1"), "");
    EXPECT_EQ(host.GetTextValue(-1, "IDAA_1"), "");
    ASSERT_TRUE(browser.Type("IDAA_1", "x"));  // the first element of that name
    EXPECT_EQ(form.GetTextValue(0, "IDAA_1"), "x");
}

// The button's onclick command runs first and the form's action follows, so ztxh can set something
// up for the Getjd_zt that comes after it.
TEST_F(HostFixture, FormSubmitButtonSendsItsCommandBeforeTheForms) {
    browser.WritePage(
        "<table width=90% align=center><form method=POST action='happ://txta.Getjd_zt(9)'>"
        "<input id=save type=submit value=保存答案 "
        "onclick=window.location.href='happ://txta.ztxh(3)'>"
        "</p><textarea name='ID_9_3'>x</textarea></form></table>");
    ASSERT_TRUE(browser.Click("save"));
    EXPECT_EQ(calls, (std::vector<std::string>{"ztxh(3)", "Getjd_zt(9)"}));
}

}  // namespace
}  // namespace tavlen::pages
