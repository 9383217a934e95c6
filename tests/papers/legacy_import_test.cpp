/*
 * Builds a small legacy history database beside a work database, runs ImportLegacyHistoryFile on
 * the pair and checks what the work database and the folder hold afterwards. SetUp puts the same
 * rows in place before each test; a test then changes one condition, such as a dropped table, a
 * killed process, an unreachable clock or malformed ids. Two shared checks describe the outcomes:
 * ExpectImported for a finished import and ExpectUntouched for one that left no trace. The legacy
 * handle, the context and the progress recorder are shared through the fixture, so a test that
 * imports twice sees the state the first run left.
 */
#include "papers/legacy_import.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "common/database/schema.h"
#include "common/util/date_time_text.h"
#include "common/util/file_text.h"
#include "papers/papers_fixture.h"

namespace tavlen::papers {
namespace {

namespace fs = std::filesystem;

// Keeps what the import reports, so that tests can check it afterwards. onStep runs inside SetBar,
// that is in the middle of the import, which lets a test interrupt it at a chosen step.
class RecordingProgress : public papers::LegacyImportProgress {
  public:
    void ShowTip(const std::string& html) override { tips.push_back(html); }
    void SetBar(int maximum, int) override {
        // Counted before onStep is called, so the callback sees 1 at the first report.
        ++steps;
        lastMaximum = maximum;
        if (onStep) onStep(steps);
    }
    void Hide() override { ++hidden; }
    std::vector<std::string> tips;
    int steps = 0;
    int lastMaximum = 0;
    int hidden = 0;
    std::function<void(int)> onStep;
};

// A history file beside a work file that already holds papers of its own.
class LegacyImportTest : public testing::PapersTest {
  protected:
    void SetUp() override {
        // The ids are kept as text because the history joins them with "_" and xjjhb is queried
        // with them as strings.
        a = std::to_string(AddQuestion(Question("法规", "章节练习", "第一章")));
        b = std::to_string(AddQuestion(Question("法规", "章节练习", "第一章")));
        // This time is what the server clock test expects to find as the stamp of the imported
        // answers.
        StartServer("2026-03-01 10:00:00");
        folder.CreateLegacy();
        auto legacy = platform::db::Database::Open(folder.path(common::kLegacyFile),
                                                   folder.edition().BankDatabasePassword);
        ASSERT_TRUE(legacy.ok()) << legacy.error();
        // The import reaches the history through dbs.legacy, so the opened database is handed over
        // here; a successful import leaves it empty again.
        dbs.legacy.emplace(std::move(legacy).value());
        auto& old = *dbs.legacy;
        const std::string ids = a + "_" + b + "_999_";
        // The lists run in parallel, each item closed by "_": a has answer A, mark 1 and flag n; b
        // has an empty answer but mark 1; 999 has neither and stands for a question that is not in
        // the bank. That gives one recorded answer and one question that is only marked.
        Fill(old,
             "INSERT INTO 最近试卷表 VALUES ('2011-05-01 08:00:00', '法规_第一章', 'AB', ?, "
             "'3', '2', 'A__', '1_1_', 'n__')",
             {ids});
        // No final "_": the last id is not a question.
        Fill(old,
             "INSERT INTO 最近试卷表 VALUES ('2011-05-02 08:00:00', '药学_综合', 'B', ?, "
             "'2', '1', 'B_C', '', '')",
             {a + "_" + b});
        Fill(old, "INSERT INTO 星级精华表 VALUES ('法规', ?, 3, 1)", {a});
        Fill(old, "INSERT INTO 星级精华表 VALUES ('法规', ?, NULL, 1)", {b});
        Fill(old, "INSERT INTO 试卷表 VALUES ('法规_第一章', '章节练习')");
        Fill(old, "INSERT INTO 测试表 VALUES (1, '单项选择题', 'A', '法规_第一章', ?, '单', '')",
             {a});
        // Same paper as the row before, but its question 999 is not in the bank, so one 测试表 row is
        // expected after the import instead of two.
        Fill(old,
             "INSERT INTO 测试表 VALUES (2, '单项选择题', 'B', '法规_第一章', '999', '单', '')");
        // The paper that was in the work file first. A finished import replaces it and a failed
        // one has to leave it, so these two rows tell the outcomes apart.
        Fill(dbs.work, "INSERT INTO 试卷表 VALUES ('旧试卷', '章节练习')");
        Fill(dbs.work, "INSERT INTO 最近试卷表 (试卷名称) VALUES ('旧试卷')");
    }
    static void Fill(platform::db::Database& d, const std::string& sql,
                     const platform::db::Params& p = {}) {
        auto r = d.Execute(sql, p);
        ASSERT_TRUE(r.ok()) << r.error();
    }
    std::string Field(const std::string& km, const std::string& bs, const std::string& column) {
        auto v =
            dbs.work
                .QueryValue("SELECT " + column + " FROM xjjhb WHERE km = ? AND bs = ?", {km, bs})
                .value();
        // A missing row and a row with a null column give different texts, so a check for "<no
        // row>" cannot pass on a row that was created but left blank.
        return v ? (v->isNull() ? "NULL" : v->asText()) : "<no row>";
    }
    // An answer that is imported adds one stgjb row. The count therefore shows both a lost answer
    // (0) and one recorded twice (2).
    std::int64_t Attempts(const std::string& km, const std::string& bs) {
        return Count("SELECT count(*) FROM stgjb WHERE km = ? AND bs = ?", {km, bs});
    }
    // The state after an import that did not finish: the old paper is still listed, no answers or
    // attempts were added, and the history file is still under its own name, so that the import
    // can run again.
    void ExpectUntouched() {
        EXPECT_EQ(Count("SELECT count(*) FROM 试卷表 WHERE 试卷名称 = '旧试卷'"), 1);
        EXPECT_EQ(Count("SELECT count(*) FROM 最近试卷表"), 1);
        EXPECT_EQ(Count("SELECT count(*) FROM xjjhb"), 0);
        EXPECT_EQ(Count("SELECT count(*) FROM stgjb"), 0);
        EXPECT_TRUE(fs::exists(folder.path(common::kLegacyFile)));
    }
    // The state after one complete import. The counts are exact, so rows added by a second run
    // over the same history, or old papers left standing, would fail here.
    void ExpectImported() {
        EXPECT_EQ(
            Rows("SELECT 试卷名称, 正确率, 成绩, 考生答案, 标记 FROM 最近试卷表 ORDER BY rowid")
                .size(),
            2u);
        // The first paper arrives with its 成绩 3, 正确率 2 and marks, but with 考生答案 emptied although
        // the history had 'A__'; the answers themselves are looked for in xjjhb below.
        EXPECT_EQ(Count("SELECT count(*) FROM 最近试卷表 WHERE 考生答案 = '' AND 正确率 = '2' "
                        "AND 成绩 = '3' AND 标记 = '1_1_'"),
                  1);
        EXPECT_EQ(Field("法规", a, "ksda"), "A");
        EXPECT_EQ(Field("法规", a, "biaoji"), "1");
        EXPECT_EQ(Field("法规", a, "bj"), "n");
        EXPECT_EQ(Field("法规", a, "xj"), "3");
        EXPECT_EQ(Field("法规", a, "jh"), "1");
        EXPECT_EQ(Attempts("法规", a), 1);
        // Only marked: its fields, no attempt.
        EXPECT_EQ(Field("法规", b, "biaoji"), "1");
        EXPECT_EQ(Attempts("法规", b), 0);
        EXPECT_EQ(Field("法规", "999", "ksda"), "<no row>");
        // Question a was added under 法规, and 药学 occurs only in the name of the second paper, so
        // the subject of an answer follows the paper and not the question.
        EXPECT_EQ(Field("药学", a, "ksda"), "B");
        EXPECT_EQ(Field("药学", b, "ksda"), "<no row>");
        EXPECT_EQ(Attempts("药学", a), 1);
        EXPECT_EQ(Count("SELECT count(*) FROM 试卷表"), 1);
        EXPECT_EQ(Count("SELECT count(*) FROM 试卷表 WHERE 试卷名称 = '法规_第一章'"), 1);
        // The question gone from the bank is not copied.
        EXPECT_EQ(Rows("SELECT 标识, 标签, 标记 FROM 测试表").size(), 1u);
        EXPECT_EQ(
            Count("SELECT count(*) FROM 测试表 WHERE 标识 = ? AND 标签 = '' AND 标记 = 0", {a}), 1);
    }
    std::string a, b;
    RecordingProgress progress;
};

TEST_F(LegacyImportTest, ImportsTheHistoryAndMovesTheFileAside) {
    const Status s = papers::ImportLegacyHistoryFile(ctx, progress);
    ASSERT_TRUE(s.ok()) << s.error();
    ExpectImported();
    // The handle has to be released as well as the file renamed; the second call below then finds
    // neither and still has to report success.
    EXPECT_FALSE(dbs.legacy);
    EXPECT_FALSE(fs::exists(folder.path(common::kLegacyFile)));
    EXPECT_TRUE(fs::exists(folder.path(common::kLegacyFile) + ".bak"));
    EXPECT_EQ(progress.tips, std::vector<std::string>{papers::kLegacyImportTip});
    EXPECT_EQ(progress.hidden, 1);
    // Without a history file nothing more happens.
    EXPECT_TRUE(papers::ImportLegacyHistoryFile(ctx, progress).ok());
}

TEST_F(LegacyImportTest, AFailureWritesNothingAndKeepsTheFile) {
    // With one of its source tables gone the import cannot complete. Whatever it had already
    // copied from the other tables must not remain in the work file.
    Fill(*dbs.legacy, "DROP TABLE 测试表");
    EXPECT_FALSE(papers::ImportLegacyHistoryFile(ctx, progress).ok());
    ExpectUntouched();
    EXPECT_TRUE(dbs.legacy);
    // The progress display has to be taken down on the failure path too.
    EXPECT_EQ(progress.hidden, 1);
}

TEST_F(LegacyImportTest, AnImportKilledHalfWayRunsAgainAndAddsNothingTwice) {
    // A separate process is used because a real kill runs no destructors and no rollback code.
    // What the parent then finds is just what the databases themselves preserve.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Killed after the first recorded answer.
        progress.onStep = [](int step) {
            // Exit code 9 proves that the second step was reached; an import that ran to its end
            // would leave with 0 instead and fail the check in the parent.
            if (step == 2) ::_exit(9);
        };
        (void)papers::ImportLegacyHistoryFile(ctx, progress);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 9);
    ExpectUntouched();
    // Three hours later an answer recorded twice would stay twice.
    ASSERT_NO_FATAL_FAILURE(SetServerTime("2026-03-01 13:00:00"));
    const Status s = papers::ImportLegacyHistoryFile(ctx, progress);
    ASSERT_TRUE(s.ok()) << s.error();
    ExpectImported();
}

// No reading of the server clock before the import, and none to be had: the answers are kept,
// stamped with the local clock, and the file is moved aside only after that.
TEST_F(LegacyImportTest, WithoutAServerClockTheAnswersAreStampedWithTheLocalClock) {
    ASSERT_TRUE(
        server
            ->SetFailure("lmnet/tvsoftmdb/remotesql1.asp", testing::StandinServer::Failure::Refuse)
            .ok());
    // A second clock that has not been read yet, used in place of the fixture's one, so that no
    // earlier server time can serve as the stamp while the server refuses.
    common::ServerClock unread(serverSql, clock);
    papers::PapersContext noClock{dbs,    session, serverSql, unread,           clock,
                                  prompt, log,     random,    folder.appPath(), views.All()};
    const Status s = papers::ImportLegacyHistoryFile(noClock, progress);
    ASSERT_TRUE(s.ok()) << s.error();
    ExpectImported();
    const std::string local = common::Format(clock.Now());
    // Two answers were recorded, a in 法规 and a in 药学. The comparison is exact, so the local clock
    // must show the same time here as during the import.
    EXPECT_EQ(Count("SELECT count(*) FROM stgjb WHERE rq = ?", {local}), 2);
    EXPECT_TRUE(fs::exists(folder.path(common::kLegacyFile) + ".bak"));
    const std::string logged =
        common::ReadFileBytes(folder.appPath() + "/" + platform::log::kLogFileName).value_or("");
    EXPECT_NE(logged.find("stamped with the local clock"), std::string::npos) << logged;
}

// The clock is read at the import itself: a server reachable only now stamps the answers.
TEST_F(LegacyImportTest, TheServerClockIsReadBeforeTheAnswersAreStamped) {
    common::ServerClock unread(serverSql, clock);
    papers::PapersContext freshClock{dbs,    session, serverSql, unread,           clock,
                                     prompt, log,     random,    folder.appPath(), views.All()};
    ASSERT_TRUE(papers::ImportLegacyHistoryFile(freshClock, progress).ok());
    EXPECT_EQ(Count("SELECT count(*) FROM stgjb WHERE rq = '2026-03-01 10:00:00'"), 2);
}

TEST_F(LegacyImportTest, IdsThatAreNoQuestionsOfTheBankAreSkippedAndCounted) {
    // The five ids fail in different ways: no number, negative, zero, too large for 64 bits, and
    // well formed but absent from the bank. Each has an answer and a mark, so it would leave a row
    // if it were let through.
    Fill(*dbs.legacy,
         "INSERT INTO 最近试卷表 VALUES ('2011-05-03 08:00:00', '法规_乱码', 'A', "
         "'abc_-1_0_99999999999999999999_123456_', '5', '1', 'A_B_C_D_E_', '1_1_1_1_1_', '')");
    Fill(*dbs.legacy, "INSERT INTO 星级精华表 VALUES ('法规', 'abc', 3, 1)");
    Fill(*dbs.legacy, "INSERT INTO 星级精华表 VALUES ('法规', '-1', 3, 1)");
    const Status s = papers::ImportLegacyHistoryFile(ctx, progress);
    ASSERT_TRUE(s.ok()) << s.error();
    for (const char* id : {"abc", "-1", "0", "99999999999999999999", "123456"}) {
        EXPECT_EQ(Field("法规", id, "ksda"), "<no row>") << id;
        EXPECT_EQ(Attempts("法规", id), 0) << id;
    }
    // The real questions are imported as before.
    EXPECT_EQ(Field("法规", a, "ksda"), "A");
    EXPECT_EQ(Field("法规", a, "xj"), "3");
    const std::string logged =
        common::ReadFileBytes(folder.appPath() + "/" + platform::log::kLogFileName).value_or("");
    // The five ids of the added paper and the two added 星级精华表 rows make 7. The bad entries are
    // logged as a number and do not turn the import into a failure.
    EXPECT_NE(logged.find("skipped 7 entries"), std::string::npos) << logged;
}

}  // namespace
}  // namespace tavlen::papers
