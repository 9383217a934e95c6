// From an option click on the main test page to the stored answer, in a real browser view
// (Chromium, offscreen): a paper of 200 questions composed from a generated bank of 50,000,
// started, one single-choice question shown; each click alternates between two options and is
// timed until the answer sheet (输入表) holds the new answer and the page's answer element shows
// it. The answer track takes the server's time from the server clock's offset, which the
// program refreshes in the background from the stand-in server (loopback).
//
// A second run of clicks has every reply of the stand-in delayed by 200 ms, with the server
// clock read every second meanwhile: the clicks must not feel it.
//
//   bench_click_to_store [clicks]     (at least 50, made even; default 100)
//
// Clicks are spaced 60 ms apart, as a quick hand clicks. Prints the median and the 90th
// percentile. A plain main: the clicks are waited for in Qt's event loop, which a benchmark
// framework's timing loop would fight.
#include <QApplication>
#include <QByteArray>
#include <QEventLoop>
#include <QTimer>
#include <QWebEngineView>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/browser/page_schemes.h"
#include "app/browser/web_page_browser.h"
#include "app/root/app_root.h"
#include "common/remote_sql/server_date.h"
#include "common/remote_sql/server_sql_setup.h"
#include "mkbank/synthetic_bank.h"
#include "pages/host/hyper_app.h"
#include "pages/main_page/main_test_page.h"
#include "pages/page_element_contract.h"
#include "papers/composition.h"
#include "papers/paper_key.h"
#include "papers/paper_panel.h"
#include "papers/papers_context.h"
#include "papers/random_source.h"
#include "papers/test_run.h"
#include "support/fake_ui.h"
#include "support/fake_views.h"
#include "support/program_folder.h"
#include "support/shipped_page_script.h"
#include "support/standin.h"

namespace {

using namespace tavlen;
using Steady = std::chrono::steady_clock;

constexpr int kBankQuestions = 50000;
constexpr int kPaperQuestions = 200;
constexpr int kScratchQuestions = 2000;  // what the collector hands to the finishing stage
constexpr int kMinClicks = 50;
constexpr int kDefaultClicks = 100;
constexpr int kWarmUpClicks = 5;
constexpr int kClickTimeoutMs = 5000;
// Clicks come no faster than a quick hand clicks: Chromium throttles a page that navigates
// more than 200 times in 10 seconds, and every click is a navigation to a page command.
constexpr auto kClickSpacing = std::chrono::milliseconds(60);
const std::string kSubject = "药学专业知识一";
const std::string kClickedKind = "单项选择题";

// The paper's kinds and how many of each (txsetb ts); 200 questions in all.
const std::vector<std::pair<std::string, int>> kQuotas = {
    {"单项选择题", 90}, {"A1型题", 15}, {"A2型题", 15}, {"多项选择题", 30},
    {"判断题", 30},     {"A3型题", 5},  {"B1型题", 5},  {"简答题", 10},
};

void Require(bool ok, const std::string& what) {
    if (!ok) throw std::runtime_error(what);
}

struct Sample {
    double clickToCommandMs = 0;  // the page's command reaches the host
    double commandMs = 0;         // the host runs it (capture, store, page updates)
    double clickToStoredMs = 0;   // stored in 输入表 and shown on the page
};

class ClickBench {
  public:
    ClickBench() {
        windows.AttachTo(core);
        Require(core.CheckWired().ok(), core.CheckWired().error());
        root->mainView().resize(900, 700);
        root->mainView().show();
        common::EditionProfile edition = folder.edition();
        edition.MainServerUrl = server.baseUrl();
        common::remote::ConfigureServerSql(serverSql, edition);
        Require(core.serverClock().ReadNow().ok(), "no server clock");
        Require(testing::WriteShippedPageScript(folder).ok(), "cannot store the page script");
        // The host's own hook, timed: when a command arrives and how long it runs.
        browser.SetNavigationHook([this](const std::string& url) {
            commandArrived_ = Steady::now();
            host.MainIE_Sink_BeforeNavigate2(url);
            commandDone_ = Steady::now();
        });

        auto start = Steady::now();
        auto written = mkbank::WriteSyntheticBank(dbs.bank, codec, kBankQuestions);
        Require(written.ok(), written ? "" : written.error());
        Require(common::SeedKindSettings(dbs.work, dbs.bank).ok(), "cannot seed the kinds");
        std::printf("bank: %lld questions, %lld sub-questions (%.1f s)\n",
                    static_cast<long long>(written->questions),
                    static_cast<long long>(written->subQuestions), SecondsSince(start));

        start = Steady::now();
        session.cardNumber = "card01";
        session.installCode = "INST";
        session.paperKey = ComposePaper();
        Require(papers::Ksksaa(ctx).ok(), "the test did not start");
        Require(session.testQuestionCount == kPaperQuestions,
                "the paper holds " + std::to_string(session.testQuestionCount) + " questions");
        auto first = dbs.work.QueryValue(
            "SELECT 题号 FROM 输入表 WHERE 单多判 = ? ORDER BY 题号 LIMIT 1", {kClickedKind});
        Require(first.ok() && first->has_value(), "the paper holds no " + kClickedKind);
        number_ = static_cast<int>((*first)->asInt());
        mainPage.ShowQuestion(number_);
        Require(browser.ElementText(std::string(pages::contract::kGivenAnswer)).has_value(),
                "the question page shows no answer element");
        std::printf("paper: %s, %d questions, clicking question %d (%.1f s)\n",
                    session.paperKey.c_str(), session.testQuestionCount, number_,
                    SecondsSince(start));
    }

    // One click on option `letter`, waited for until stored and shown.
    Sample Click(char letter) {
        const std::string expected(1, letter);
        const QString script =
            QStringLiteral("document.getElementById('%1').click();")
                .arg(QString::fromStdString(pages::contract::OptionInputId(1, letter, number_)));
        QTimer tick;  // wakes the waits below even when nothing else happens
        tick.setTimerType(Qt::PreciseTimer);
        tick.start(1);
        while (Steady::now() < lastClick_ + kClickSpacing)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        commandArrived_.reset();
        commandDone_.reset();
        const auto clicked = Steady::now();
        lastClick_ = clicked;
        browser.page().runJavaScript(script);
        for (;;) {
            if (Sheet() == expected &&
                browser.ElementText(std::string(pages::contract::kGivenAnswer)) == expected)
                break;
            if (MsBetween(clicked, Steady::now()) > kClickTimeoutMs)
                throw std::runtime_error("click on " + expected + " not stored; sheet holds '" +
                                         Sheet() + "'");
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        const auto stored = Steady::now();
        Sample s;
        s.clickToStoredMs = MsBetween(clicked, stored);
        if (commandArrived_ && commandDone_) {
            s.clickToCommandMs = MsBetween(clicked, *commandArrived_);
            s.commandMs = MsBetween(*commandArrived_, *commandDone_);
        }
        return s;
    }

    // For comparison: reads of the server clock (one per click, for the answer track) and
    // synchronous reads of the page (the capture's page reads and writes are of this kind).
    std::vector<double> TimeServerClockReads(int n) {
        return Timed(
            n, [&] { Require(!common::GetServerDate(serverClock).empty(), "no server clock"); });
    }
    // Every reply of the stand-in comes after `delay`; the server clock is read every second.
    void DelayServer(std::chrono::milliseconds delay) {
        Require(server
                    .SetFailure("*", testing::StandinServer::Failure::Delay,
                                static_cast<int>(delay.count()))
                    .ok(),
                "cannot delay the stand-in");
        serverClock.SetRefreshInterval(std::chrono::seconds(1));
    }
    std::vector<double> TimePageReads(int n) {
        return Timed(n, [&] {
            Require(browser.ElementText(std::string(pages::contract::kGivenAnswer)).has_value(),
                    "no answer element");
        });
    }

  private:
    template <typename F>
    static std::vector<double> Timed(int n, F&& f) {
        std::vector<double> ms;
        for (int i = 0; i < n; ++i) {
            const auto start = Steady::now();
            f();
            ms.push_back(MsBetween(start, Steady::now()));
        }
        return ms;
    }

    // The collector's step (random questions of the subject into the scratch paper), then the
    // finishing stage with the quotas above; returns the paper's key.
    std::string ComposePaper() {
        Require(dbs.work.Execute("DELETE FROM txsetb").ok(), "cannot empty txsetb");
        int id = 0;
        for (const auto& [kind, count] : kQuotas)
            Require(dbs.work
                        .Execute("INSERT INTO txsetb (id, tx, ts, tf, txfz) VALUES (?, ?, ?, '1', "
                                 "'1')",
                                 {++id, kind, std::to_string(count)})
                        .ok(),
                    "cannot set the kind quotas");
        auto rows = dbs.bank.Query(
            "SELECT 标识, 题型, 单多判, 正确项, 标签 FROM 题库表 WHERE 题型 = ? ORDER BY 标识",
            {kSubject});
        Require(rows.ok(), "cannot read the bank");
        const papers::RuleNames names{.subject = kSubject};
        const std::string rule = "自定";
        auto keyOf = [&](int serial) {
            return papers::FinalPaperKey(rule, "", serial, names).value_or("");
        };
        auto serial = papers::TakePaperSerial(ctx, keyOf);
        Require(serial.ok(), "cannot take a paper serial");

        papers::Composition composition(ctx);
        const std::vector<int> order = random.Permutation(static_cast<int>(rows->size()));
        for (int i = 0; i < kScratchQuestions && i < static_cast<int>(order.size()); ++i) {
            const platform::db::Row& r = (*rows)[order[i] - 1];
            Require(
                dbs.work
                    .Execute("INSERT INTO 测试表 (题号, 题型, 标识, 单多判, 正确项, 标签, 卷号) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?)",
                             {i + 1, r[1], r[0].asText(), r[2], r[3], r[4],
                              std::string(papers::kScratchPaperKey)})
                    .ok(),
                "cannot write the scratch paper");
        }
        papers::PaperPanel panel;
        auto composed = papers::SJZL2(ctx, panel, std::string(papers::kScratchPaperKey), "",
                                      *serial, rule, names);
        Require(composed.ok(), composed ? "" : composed.error());
        Require(composition.Commit().ok(), "cannot commit the composition");
        return keyOf(*serial);
    }

    std::string Sheet() {
        auto v = dbs.work.QueryValue("SELECT 正确项 FROM 输入表 WHERE 题号 = ?", {number_});
        return v && *v ? (*v)->asText() : "";
    }
    static double MsBetween(Steady::time_point a, Steady::time_point b) {
        return std::chrono::duration<double, std::milli>(b - a).count();
    }
    static double SecondsSince(Steady::time_point a) { return MsBetween(a, Steady::now()) / 1000; }

    static std::unique_ptr<app::AppRoot> OpenRoot(const testing::ProgramFolder& folder,
                                                  platform::ui::Prompt& prompt) {
        auto root = app::AppRoot::Open(folder.appPath(), prompt);
        Require(root != nullptr, "cannot open the program folder");
        return root;
    }

    testing::ProgramFolder folder;
    testing::StandinServer server;
    testing::FakePrompt prompt;
    std::unique_ptr<app::AppRoot> root = OpenRoot(folder, prompt);
    shell::CoreRoot& core = root->core();
    common::Databases& dbs = root->databases();
    const common::BankTextCodec& codec = core.codec();
    papers::PapersContext& ctx = core.context();
    papers::TestSession& session = core.session();
    papers::RandomSource& random = ctx.random;
    common::classSql& serverSql = core.serverSql();
    common::ServerClock& serverClock = core.serverClock();
    app::WebPageBrowser& browser = root->mainBrowser();
    pages::MainTestPage& mainPage = core.mainPage();
    pages::HyperApp& host = core.host();
    testing::FakeWindows windows;  // the windows still to be built
    int number_ = 0;
    Steady::time_point lastClick_{};
    std::optional<Steady::time_point> commandArrived_;
    std::optional<Steady::time_point> commandDone_;
};

// The value at fraction q of the sorted values (nearest rank).
double Percentile(std::vector<double> values, double q) {
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<std::size_t>(q * static_cast<double>(values.size()) + 0.999999);
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

void Report(const char* what, const std::vector<double>& ms) {
    std::printf("%-26s median %7.2f ms   p90 %7.2f ms   min %7.2f ms   max %7.2f ms\n", what,
                Percentile(ms, 0.5), Percentile(ms, 0.9), *std::min_element(ms.begin(), ms.end()),
                *std::max_element(ms.begin(), ms.end()));
}

// Times `clicks` clicks and reports them under `title`.
void RunClicks(ClickBench& bench, int clicks, const char* title) {
    std::vector<double> total, toCommand, command;
    for (int i = 0; i < clicks; ++i) {
        // The warm-up ended on 'A', and every run has an even count: every click changes the
        // answer.
        const Sample s = bench.Click(i % 2 ? 'C' : 'B');
        total.push_back(s.clickToStoredMs);
        toCommand.push_back(s.clickToCommandMs);
        command.push_back(s.commandMs);
    }
    std::printf("%d clicks%s\n", clicks, title);
    Report("click to stored and shown", total);
    Report("  click to command", toCommand);
    Report("  command run", command);
}

int Run(int clicks) {
    ClickBench bench;
    for (int i = 0; i < kWarmUpClicks; ++i) bench.Click(i % 2 ? 'B' : 'A');
    RunClicks(bench, clicks, "");
    Report("server clock read", bench.TimeServerClockReads(clicks));
    Report("page element read", bench.TimePageReads(clicks));
    bench.DelayServer(std::chrono::milliseconds(200));
    RunClicks(bench, clicks, ", the server answering after 200 ms");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!flags.contains("--disable-gpu")) {
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", (flags + " --disable-gpu").trimmed());
    }
    tavlen::app::RegisterPageSchemes();
    QApplication app(argc, argv);
    int clicks = argc > 1 ? std::max(kMinClicks, std::atoi(argv[1])) : kDefaultClicks;
    clicks += clicks % 2;
    try {
        return Run(clicks);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "click benchmark failed: %s\n", e.what());
        return 1;
    }
}
