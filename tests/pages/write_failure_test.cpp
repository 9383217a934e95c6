// A write that fails part-way (a trigger aborts one statement) leaves every table as it was and
// is reported once, with the program's own text; the detail goes to the log.
#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>

#include "pages_fixture.h"
#include "papers/composition.h"
#include "papers/hand_in.h"
#include "papers/paper_panel.h"

namespace tavlen::testing {
namespace {

const std::string kSubject = "药学专业知识一";
constexpr const char* kAbort = "disk is full";

class WriteFailureTest : public PagesTest {
  protected:
    void SetUp() override {
        StartServer("2026-03-01 09:00:00");
        for (const char* key : {"B", "A", "C"})
            ids_.push_back(Add(Question("单项选择题", "题", key)));
        StartChapterPaper();
        session.questionSubject = kSubject;
        // Every question shown once (which gives it its study row), question 1 on screen.
        for (int n : {2, 3, 1}) Show(n);
        // Question 1 answered at 09:00: an answer at 09:30 replaces its track row.
        brw2.Click("ID_1_B@1");
        SetServerTime("2026-03-01 09:30:00");
        ASSERT_EQ(Track(ids_[0]), std::vector<std::string>{"B"});
        ASSERT_TRUE(prompt.messages.empty()) << prompt.messages.front();
    }

    // Makes every statement of the kind `when` ("INSERT ON stgjb") fail.
    void Fail(const std::string& when, const std::string& condition = "") {
        ASSERT_TRUE(dbs.work.Exec("CREATE TRIGGER failing BEFORE " + when +
                                  (condition.empty() ? "" : " WHEN " + condition) +
                                  " BEGIN SELECT RAISE(ABORT, '" + kAbort + "'); END"));
    }

    // Every row of the tables the writes touch.
    std::string Tables() {
        std::ostringstream out;
        for (const char* table :
             {"输入表", "最近试卷表", "xjjhb", "stgjb", "测试表", "试卷表", "zwb", "成绩表"}) {
            out << table << ":";
            for (const auto& row :
                 Rows(std::string("SELECT * FROM ") + table + " ORDER BY rowid")) {
                for (const auto& v : row.values()) out << v.asText() << "|";
                out << ";";
            }
            out << "\n";
        }
        return out.str();
    }

    std::string LogText() {
        std::ifstream in(folder.appPath() + "/" + platform::log::kLogFileName);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::vector<std::int64_t> ids_;
    platform::browser::HeadlessBrowser result_, history_;
    papers::MainHandIn handIn_{ctx, papers::KindPoints{}, {result_, history_, rightWrongList}};
    papers::PaperPanel panel_;
};

struct FailureCase {
    const char* what;
    const char* failing;  // the statement that fails: "INSERT ON stgjb"
    const char* when;     // its condition, "" for every row
    // Runs the work; true when it failed (a command that reports itself always gives true).
    std::function<bool()> run;
    // The one message shown, "" when the caller reports (the work gives its error).
    std::string message;
    bool testRunsAfter = true;
};

TEST_F(WriteFailureTest, AFailingStatementLeavesTheTablesAsTheyWereAndIsReportedOnce) {
    const std::string paper = session.paperKey;
    const std::vector<FailureCase> cases = {
        {"an option click: its track row", "INSERT ON stgjb", "",
         [&] { return brw2.Click("ID_1_A@1"); }, "保存答案出错！本题答案未能保存，请重新作答。"},
        {"an option click: the mastery class derived from its track", "UPDATE OF fl ON xjjhb", "",
         [&] { return brw2.Click("ID_1_C@1"); }, "保存答案出错！本题答案未能保存，请重新作答。"},
        {"an option click: the resume point", "UPDATE OF 正确率 ON 最近试卷表", "",
         [&] { return brw2.Click("ID_1_D@1"); }, "保存答案出错！本题答案未能保存，请重新作答。"},
        {"a typed answer of the simulated exam", "INSERT ON stgjb", "",
         [&] { return !papers::dacp(ctx, 2, "A").ok(); }, ""},
        {"a mark", "UPDATE OF biaoji ON xjjhb", "",
         [&] { return !papers::ZjsjUpdateBj(ctx, 3).ok(); }, ""},
        {"a note", "UPDATE OF bj ON xjjhb", "",
         [&] { return !papers::ZjsjUpdatePz(ctx, 3, "记").ok(); }, ""},
        {"starting the paper again: its third sheet row", "INSERT ON 输入表", "NEW.题号 = 3",
         [&] {
             papers::buttks_Click(ctx);
             return true;
         },
         "试卷启动出错！答题表未能写入，请重试。"},
        {"composing the running classified paper again", "INSERT ON 试卷表", "",
         [&] { return papers::Zjsj2(ctx, "K_药学专业知识一_章节练习_第一章_1").empty(); },
         "试卷生成出错！分类试卷未能生成。"},
        {"finishing a composition", "INSERT ON 测试表", "NEW.卷号 <> '临时试卷'",
         [&] {
             papers::Composition composition(ctx);
             for (int i = 1; i <= 2; ++i) {
                 EXPECT_TRUE(dbs.work.Execute(
                     "INSERT INTO 测试表 (题号, 题型, 正确项, 卷号, 标识, 单多判) VALUES (?, ?, "
                     "'A', '临时试卷', ?, '单项选择题')",
                     {i, kSubject, std::to_string(ids_[i - 1])}));
             }
             auto n = papers::SJZL2(ctx, panel_, "临时试卷", "", 1, "自定", {.subject = kSubject});
             return !n.ok() || !composition.Commit().ok();
         },
         ""},
        {"the hand-in", "INSERT ON 成绩表", "",
         [&] {
             handIn_.HandIn(1);
             return true;
         },
         "显示成绩出错！"},
        {"deleting the running paper", "DELETE ON 最近试卷表", "",
         [&] {
             panel_.deletionChoice = session.paperKey;
             papers::buttscsj_Click(ctx, panel_);
             return true;
         },
         paper + " 删除失败！", false},
        {"deleting every paper", "DELETE ON 试卷表", "",
         [&] {
             papers::buttscsysj_MouseDown(ctx, panel_);
             return true;
         },
         "试卷删除失败！", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string before = Tables();
        ASSERT_NO_FATAL_FAILURE(Fail(c.failing, c.when));
        prompt.messages.clear();

        EXPECT_TRUE(c.run());

        EXPECT_EQ(Tables(), before);
        if (c.message.empty()) {
            EXPECT_TRUE(prompt.messages.empty()) << prompt.messages.front();
        } else {
            ASSERT_FALSE(prompt.messages.empty());
            EXPECT_EQ(prompt.messages.back(), c.message);
            EXPECT_EQ(std::count(prompt.messages.begin(), prompt.messages.end(), c.message), 1);
            // The user sees the program's text; the engine's reason is in the log.
            EXPECT_NE(LogText().find(kAbort), std::string::npos);
        }
        EXPECT_EQ(session.TestRunning(), c.testRunsAfter);
        ASSERT_TRUE(dbs.work.Exec("DROP TRIGGER failing"));
    }
}

}  // namespace
}  // namespace tavlen::testing
