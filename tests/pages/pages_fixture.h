#pragma once
// The main window's test page over the papers fixture's folder: the core as the program builds
// it, with the page host on a headless browser and the page script stored in the program folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "page_query.h"
#include "pages/page_script.h"
#include "papers/classified_paper.h"
#include "papers/papers_fixture.h"
#include "papers/study_records.h"
#include "papers/test_run.h"
#include "support/browser/headless_browser.h"
#include "support/headless_core.h"
#include "support/shipped_page_script.h"

namespace tavlen::testing {

// The core as the program builds it (CoreRoot), over the headless browser, the papers
// fixture's folder and fakes; the windows are recording fakes.
class PagesTest : public FolderTest {
  protected:
    PagesTest() {
        session.cardNumber = "card01";
        session.installCode = "INST";
        EXPECT_TRUE(root.CheckWired().ok()) << root.CheckWired().error();
        EXPECT_TRUE(WriteShippedPageScript(folder).ok());
        // Every page command the page sends is recorded, then handed to the host.
        brw2.SetNavigationHook([this](const std::string& url) {
            navigations.push_back(url);
            host.MainIE_Sink_BeforeNavigate2(url);
        });
    }
    common::classSql& ServerSql() override { return root.serverSql(); }
    common::ServerClock& ServerTime() override { return root.serverClock(); }

    // A question of the chapter paper's subject, category and chapter.
    static TestQuestion Question(std::string kind, std::string stem, std::optional<std::string> key,
                                 std::vector<std::optional<std::string>> options = {"甲", "乙",
                                                                                    "丙", "丁"}) {
        TestQuestion q =
            PapersTest::Question("药学专业知识一", "章节练习", "第一章", std::move(kind));
        q.stem = std::move(stem);
        q.key = std::move(key);
        q.options = std::move(options);
        return q;
    }
    std::int64_t Add(const TestQuestion& q) { return AddQuestion(q); }

    // Composes the chapter paper of the questions added so far and starts it (question 1 shown).
    void StartChapterPaper() {
        session.paperKey = papers::Zjsj2(ctx, "K_药学专业知识一_章节练习_第一章_1");
        ASSERT_FALSE(session.paperKey.empty());
        EXPECT_TRUE(papers::Ksksaa(ctx).ok());
    }

    // The number of bank question id on the running paper.
    int NumberOf(std::int64_t id) {
        auto v = dbs.work.QueryValue("select 题号 from 输入表 where 标识 = ?", {std::to_string(id)})
                     .value();
        return v ? static_cast<int>(v->asInt()) : 0;
    }

    // Shows question n again.
    void Show(int n) { mainPage.ShowQuestion(n); }

    std::string Sheet(int n) {
        auto v = dbs.work.QueryValue("select 正确项 from 输入表 where 题号 = ?", {n}).value();
        return v ? v->asText() : "<no row>";
    }
    std::string StudyAnswer(std::int64_t id) {
        return papers::GetQuestionStudyField(ctx, "药学专业知识一", std::to_string(id),
                                             papers::StudyField::ksda);
    }
    std::vector<std::string> Track(std::int64_t id) {
        std::vector<std::string> out;
        for (const auto& r :
             Rows("select da from stgjb where bs = ? order by rq", {std::to_string(id)}))
            out.push_back(r[0].asText());
        return out;
    }
    std::string Text(const std::string& id) { return brw2.ElementText(id).value_or("<missing>"); }

    HeadlessCore core{folder, dbs, prompt, appControl, log, clock, pump, random, http};
    shell::CoreRoot& root = core.root;
    platform::browser::HeadlessBrowser& brw2 = core.page;
    platform::browser::HeadlessBrowser& history = core.history;
    FakeViews& views = core.windows.views;
    RecordingRightWrongList& rightWrongList = core.windows.rightWrongList;
    pages::ActiveWindow& active = core.windows.active;
    papers::TestSession& session = root.session();
    papers::PapersContext& ctx = root.context();
    common::ServerClock& serverClock = root.serverClock();
    pages::DisplaySettings& display = root.display();
    pages::AnswerShowOptions& options = root.options();
    pages::MainTestPage& mainPage = root.mainPage();
    pages::AnswerCapture& capture = root.capture();
    pages::DisplayCommands& commands = root.displayCommands();
    pages::HyperApp& host = root.host();
    pages::Classhtml& ct = root.ct();
    pages::HAFormHandler& txta = root.txta();
    std::vector<std::string> navigations;
};

}  // namespace tavlen::testing
