#pragma once
// The main window's test page over the papers fixture: the real renderer, answer capture and
// display commands behind a page host on a headless browser, with the page script stored in
// the program folder.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "page_query.h"
#include "pages/capture/answer_capture.h"
#include "pages/capture/attach_page_commands.h"
#include "pages/display/display_commands.h"
#include "pages/host/classhtml.h"
#include "pages/host/ha_form_handler.h"
#include "pages/host/hyper_app.h"
#include "pages/main_page/main_test_page.h"
#include "pages/page_script.h"
#include "papers/classified_paper.h"
#include "papers/papers_fixture.h"
#include "papers/study_records.h"
#include "papers/test_run.h"
#include "support/browser/headless_browser.h"

namespace tavlen::testing {

inline std::string SourceFile(const std::string& relative) {
    std::ifstream in(std::string(TAVLEN_SOURCE_DIR) + "/" + relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class PagesTest : public PapersTest {
  protected:
    PagesTest() {
        ctx.views.question = &mainPage;
        ctx.views.track = &capture;
        EXPECT_TRUE(pages::WritePageScript(folder.appPath(),
                                           SourceFile("data/skin/public/style/answer.js"),
                                           folder.edition().CodecShift)
                        .ok());
        brw2.SetAppPath(folder.appPath());
        EXPECT_TRUE(pages::AttachPageCommands(host, brw2, ct, txta, capture));
        pages::BindDisplayCommands(ct, commands);
        capture.SetPages({&brw2, nullptr, nullptr});
        capture.SetActiveWindowSource([this] { return active; });
        // Every page command the page sends is recorded, then handed to the host.
        brw2.SetNavigationHook([this](const std::string& url) {
            navigations.push_back(url);
            host.MainIE_Sink_BeforeNavigate2(url);
        });
    }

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
        session.paperKey = frmMain::Zjsj2(ctx, "K_药学专业知识一_章节练习_第一章_1");
        ASSERT_FALSE(session.paperKey.empty());
        frmMain::Ksksaa(ctx);
    }

    // The number of bank question id on the running paper.
    int NumberOf(std::int64_t id) {
        auto v =
            dbs.work.QueryValue("select 题号 from 输入表 where 标识 = ?", {std::to_string(id)});
        return v ? static_cast<int>(v->asInt()) : 0;
    }

    // Shows question n again.
    void Show(int n) { mainPage.ShowQuestion(n); }

    std::string Sheet(int n) {
        auto v = dbs.work.QueryValue("select 正确项 from 输入表 where 题号 = ?", {n});
        return v ? v->asText() : "<no row>";
    }
    std::string StudyAnswer(std::int64_t id) {
        return modpublic::GetQuestionStudyField(ctx, "药学专业知识一", std::to_string(id),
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

    pages::DisplaySettings display{folder.appPath(), prompt};
    pages::PageScript script{folder.appPath(), folder.edition().CodecShift};
    pages::AnswerShowOptions options;
    browser::HeadlessBrowser brw2;
    pages::MainTestPage mainPage{ctx, display, script, bank.codec(), brw2, options};
    pages::AnswerCapture capture{ctx, display};
    pages::DisplayCommands commands{session, display, options, mainPage};
    pages::HyperApp host;
    pages::Classhtml ct;
    pages::HAFormHandler txta;
    pages::ActiveWindow active = pages::ActiveWindow::Main;
    std::vector<std::string> navigations;
};

}  // namespace tavlen::testing
