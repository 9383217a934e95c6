#include "common/database/databases.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <thread>

#include "common/database/schema.h"
#include "support/fake_ui.h"
#include "support/program_folder.h"

namespace tavlen {
namespace {

using testing::FakeAppControl;
using testing::FakePrompt;
using testing::ProgramFolder;
namespace fs = std::filesystem;

struct Opening {
    FakePrompt prompt;
    FakeAppControl app;
    std::optional<common::Databases> dbs;
    std::string logPath;

    Opening(const ProgramFolder& folder, const common::EditionProfile& edition)
        : logPath(folder.appPath() + "/" + platform::log::kLogFileName) {
        platform::log::Log log(logPath);
        dbs = common::OpenDatabases(folder.appPath(), edition, prompt, log, app);
    }
    explicit Opening(const ProgramFolder& folder) : Opening(folder, folder.edition()) {}
};

void Garble(const std::string& path) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << std::string(4096, 'x');
}

// A work file whose schema and first pages read well but whose last pages (the rows of a table
// filled for it) are overwritten: only a check of the whole file finds the damage.
void DamageLastPages(const ProgramFolder& folder) {
    {
        platform::db::Database work = folder.OpenWork();
        ASSERT_TRUE(work.Exec("CREATE TABLE filler (x TEXT)"));
        ASSERT_TRUE(work.Exec("BEGIN"));
        for (int i = 0; i < 300; ++i)
            ASSERT_TRUE(
                work.Execute("INSERT INTO filler VALUES (?)", {std::string(400, 'a' + i % 26)}));
        ASSERT_TRUE(work.Exec("COMMIT"));
    }
    const std::string path = folder.path(common::kWorkFile);
    const auto size = fs::file_size(path);
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    file.seekp(static_cast<std::streamoff>(size - 6000));
    file << std::string(3000, 'x');
}

// Fills a table of the file with rows enough for a hundred pages or more.
void Fill(platform::db::Database db) {
    ASSERT_TRUE(db.Exec("CREATE TABLE filler (x TEXT)"));
    ASSERT_TRUE(db.Exec("BEGIN"));
    for (int i = 0; i < 300; ++i)
        ASSERT_TRUE(db.Execute("INSERT INTO filler VALUES (?)", {std::string(400, 'a' + i % 26)}));
    ASSERT_TRUE(db.Exec("COMMIT"));
}

// Zeroes the page of that number (from 0).
void ZeroPage(const std::string& path, int page, int pageSize) {
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    file.seekp(static_cast<std::streamoff>(page) * pageSize);
    file << std::string(static_cast<size_t>(pageSize), '\0');
}

// Cuts the last bytes off the file.
void Cut(const std::string& path, std::uintmax_t bytes) {
    fs::resize_file(path, fs::file_size(path) - bytes);
}

// The default file system of the engine, except that the removal of a super-journal (the
// commit point of a transaction over several files, every file written) kills the process.
sqlite3_vfs& KillAtTheCommitPoint() {
    // The default's own methods read its application data: only the removal is replaced.
    static sqlite3_vfs* const inner = sqlite3_vfs_find(nullptr);
    static sqlite3_vfs vfs = [] {
        sqlite3_vfs wrapped = *inner;
        wrapped.zName = "kill-at-commit-point";
        wrapped.xDelete = [](sqlite3_vfs* self, const char* name, int syncDir) {
            if (std::string_view(name).find("-mj") != std::string_view::npos) raise(SIGKILL);
            return inner->xDelete(self, name, syncDir);
        };
        return wrapped;
    }();
    return vfs;
}

// Rewrites questions the way the question refresh does (the bank attached to the work
// connection, both files in one transaction) and is killed at the commit point: both journals
// are hot and name the super-journal.
[[noreturn]] void RefreshKilledAtTheCommitPoint(const ProgramFolder& folder) {
    if (sqlite3_vfs_register(&KillAtTheCommitPoint(), 1) != SQLITE_OK) _exit(2);
    platform::db::Database work = folder.OpenWork();
    if (!work.Exec("PRAGMA journal_mode = PERSIST") ||
        !work.Execute("ATTACH DATABASE ? AS tk KEY ?",
                      {folder.path(common::kBankFile), folder.edition().BankDatabasePassword}))
        _exit(2);
    (void)platform::db::Transact(work, [](platform::db::Database& d) -> Status {
        TRY(d.Execute("UPDATE tk.题库表 SET 答案解释 = COALESCE(答案解释, '') || 'x'"));
        TRY(d.Execute("INSERT INTO zwb (标记) VALUES (0)"));
        return Ok();
    });
    _exit(2);
}

// A kill at the commit point of a write over both files, then a start: every start opens, and
// no super-journal is left behind.
TEST(OpenDatabasesTest, EveryStartAfterAKillDuringARefreshOpens) {
    ProgramFolder folder;
    {
        // Questions to rewrite: pages of the bank in the transaction.
        platform::db::Database bank = folder.OpenBank();
        for (int id = 1; id <= 50; ++id)
            ASSERT_TRUE(bank.Execute("INSERT INTO 题库表 (标识, 题号, 单多判) VALUES (?, ?, ?)",
                                     {id, id, "单项选择题"}));
    }
    const std::string mj = fs::path(folder.path(common::kWorkFile)).filename().string() + "-mj";
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) RefreshKilledAtTheCommitPoint(folder);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself: " << status;
        bool superJournal = false;
        for (const auto& entry :
             fs::directory_iterator(fs::path(folder.path(common::kWorkFile)).parent_path()))
            superJournal |= entry.path().filename().string().rfind(mj, 0) == 0;
        ASSERT_TRUE(superJournal) << "killed before the commit point";
        Opening o(folder);
        ASSERT_TRUE(o.dbs.has_value()) << (o.prompt.messages.empty() ? "" : o.prompt.messages[0]);
        // The killed write is rolled back in both files.
        EXPECT_EQ(o.dbs->work.QueryValue("SELECT count(*) FROM zwb").value()->asInt(), 0);
        EXPECT_EQ(o.dbs->bank.QueryValue("SELECT count(*) FROM 题库表 WHERE 答案解释 <> ''")
                      .value()
                      ->asInt(),
                  0);
    }
    for (const auto& entry :
         fs::directory_iterator(fs::path(folder.path(common::kWorkFile)).parent_path()))
        EXPECT_EQ(entry.path().filename().string().find("-mj"), std::string::npos) << entry.path();
}

// A super-journal while a journal is hot (another program's write in progress) stays.
TEST(OpenDatabasesTest, ASuperJournalStaysWhileAJournalIsHot) {
    ProgramFolder folder;
    const std::string mj = folder.path(common::kWorkFile) + "-mj0123ABCD";
    std::ofstream(mj) << "x";
    {
        Opening o(folder);
        ASSERT_TRUE(o.dbs.has_value());
    }
    EXPECT_FALSE(fs::exists(mj));
    std::ofstream(mj) << "x";
    {
        // A write of the work file held open, large enough to spill: its journal is hot.
        platform::db::Database other = folder.OpenWork();
        ASSERT_TRUE(other.Exec("PRAGMA journal_mode = PERSIST; PRAGMA cache_size = 10"));
        ASSERT_TRUE(other.Exec("BEGIN IMMEDIATE"));
        for (int i = 0; i < 400; ++i)
            ASSERT_TRUE(
                other.Execute("INSERT INTO zwb (标记) VALUES (?)", {std::string(900, 'q')}));
        Opening o(folder);
        EXPECT_TRUE(fs::exists(mj));
        ASSERT_TRUE(other.Exec("ROLLBACK"));
    }
}

TEST(OpenDatabasesTest, CompleteFolderOpensEveryFileAndCreatesKindSettings) {
    ProgramFolder folder;
    Opening o(folder);
    ASSERT_TRUE(o.dbs.has_value()) << (o.prompt.messages.empty() ? "" : o.prompt.messages[0]);
    EXPECT_TRUE(o.prompt.messages.empty());
    EXPECT_EQ(o.app.endCalls, 0);
    EXPECT_FALSE(o.dbs->legacy.has_value());
    EXPECT_TRUE(common::TableExists(o.dbs->work, "txsetb"));
    EXPECT_EQ(o.dbs->bank.QueryValue("SELECT count(*) FROM tklrtxb").value()->asInt(), 15);
    EXPECT_TRUE(o.dbs->info.TableExists("考试信息表"));
}

// A commit of the work file ends on a cleared and synced journal header kept beside the file:
// the next opening finds the committed rows, not a journal to roll back.
TEST(OpenDatabasesTest, WorkFileCommitsEndOnAClearedKeptJournal) {
    ProgramFolder folder;
    const std::string journal = folder.path(common::kWorkFile) + "-journal";
    {
        Opening o(folder);
        ASSERT_TRUE(o.dbs.has_value());
        EXPECT_EQ(o.dbs->work.QueryValue("PRAGMA journal_mode").value()->asText(), "persist");
        ASSERT_TRUE(platform::db::Transact(o.dbs->work, [](platform::db::Database& work) -> Status {
            TRY(work.Execute(
                "INSERT INTO txsetb (id, tx, ts, tf, txfz) VALUES (1, ?, '7', '1', '1')",
                {"单项选择题"}));
            return Ok();
        }));
        ASSERT_TRUE(fs::exists(journal));
        std::ifstream in(journal, std::ios::binary);
        std::string header(28, 'x');
        in.read(header.data(), static_cast<std::streamsize>(header.size()));
        EXPECT_EQ(header, std::string(28, '\0'));
    }
    Opening again(folder);
    ASSERT_TRUE(again.dbs.has_value());
    EXPECT_EQ(again.dbs->work.QueryValue("SELECT ts FROM txsetb WHERE tx = ?", {"单项选择题"})
                  .value()
                  ->asText(),
              "7");
}

// The indexes that later releases added are added to older files when they are opened: an answer
// writes its sheet row through one, the progress report and the composers read through others.
TEST(OpenDatabasesTest, OlderFilesGetTheNewIndexesAtOpening) {
    ProgramFolder folder;
    {
        platform::db::Database work = folder.OpenWork();
        ASSERT_TRUE(work.Exec("DROP INDEX 输入表_paper; DROP INDEX stgjb_subject"));
        platform::db::Database bank = folder.OpenBank();
        ASSERT_TRUE(bank.Exec(
            "DROP INDEX 题库表_pick; DROP INDEX 题库表_progress; DROP INDEX 题库表_subject"));
    }
    Opening o(folder);
    ASSERT_TRUE(o.dbs.has_value());
    struct Case {
        bool inBank;
        const char* sql;
        platform::db::Params params;
        const char* plan;
    };
    const Case cases[] = {
        {false,
         "UPDATE 输入表 SET 正确项 = ? WHERE 卷号 = ? AND 题号 = ?",
         {"A", "卷", 1},
         "INDEX 输入表_paper (卷号=? AND 题号=?)"},
        {false,
         "SELECT bs, rq, rowid, da FROM stgjb WHERE km = ? ORDER BY bs, rq",
         {"法规"},
         "COVERING INDEX stgjb_subject (km=?)"},
        {true,
         "SELECT 标识 FROM 题库表 WHERE 题型 = ? AND 单多判 = ? ORDER BY 题号, 标识",
         {"法规", "单项选择题"},
         "COVERING INDEX 题库表_pick (题型=? AND 单多判=?)"},
        {true,
         "SELECT 标识, 正确项, 类别, 章节, zjid FROM 题库表 WHERE 题型 = ?",
         {"法规"},
         "COVERING INDEX 题库表_progress (题型=?)"},
        {true,
         "SELECT count(*) FROM 题库表 WHERE 题型 = ?",
         {"法规"},
         "COVERING INDEX 题库表_subject (题型=?)"},
    };
    for (const Case& c : cases) {
        platform::db::Database& d = c.inBank ? o.dbs->bank : o.dbs->work;
        auto plan = d.Query("EXPLAIN QUERY PLAN " + std::string(c.sql), c.params);
        ASSERT_TRUE(plan) << c.sql;
        std::string detail;
        for (const auto& row : *plan) detail += row[3].asText() + "\n";
        EXPECT_NE(detail.find(c.plan), std::string::npos) << c.sql << "\n" << detail;
        EXPECT_EQ(detail.find("TEMP B-TREE"), std::string::npos) << c.sql << "\n" << detail;
    }
}

TEST(OpenDatabasesTest, MissingOrUnusableRequiredFileShowsItsMessageAndEnds) {
    const std::string workMissing = "数据检查错误！请检查是否重复打开考试软件或重装考试软件！";
    const std::string bankMissing =
        "数据检查错误！请检查是否重复打开考试软件或重装考试软件即可恢复！";
    struct Case {
        const char* name;
        void (*spoil)(const ProgramFolder&, common::EditionProfile&);
        std::string message;
    } cases[] = {
        {"no work file",
         [](const ProgramFolder& f, common::EditionProfile&) {
             fs::remove(f.path(common::kWorkFile));
         },
         workMissing},
        // The bank file is never looked at when the work file is missing.
        {"no work file, damaged bank",
         [](const ProgramFolder& f, common::EditionProfile&) {
             fs::remove(f.path(common::kWorkFile));
             Garble(f.path(common::kBankFile));
         },
         workMissing},
        {"no bank file",
         [](const ProgramFolder& f, common::EditionProfile&) {
             fs::remove(f.path(common::kBankFile));
         },
         bankMissing},
        {"no information file",
         [](const ProgramFolder& f, common::EditionProfile&) {
             fs::remove(f.path(common::kInfoFile));
         },
         bankMissing},
        {"wrong work password",
         [](const ProgramFolder&, common::EditionProfile& e) {
             e.WorkDatabasePassword = "wrongpw";
         },
         common::UnusableFileMessage("dll/win32xxb.dat")},
        {"damaged work file",
         [](const ProgramFolder& f, common::EditionProfile&) { Garble(f.path(common::kWorkFile)); },
         common::UnusableFileMessage("dll/win32xxb.dat")},
        {"work file without its paper table",
         [](const ProgramFolder& f, common::EditionProfile&) {
             ASSERT_TRUE(f.OpenWork().Exec("DROP TABLE 测试表"));
         },
         common::UnusableFileMessage("dll/win32xxb.dat")},
        {"wrong bank password",
         [](const ProgramFolder&, common::EditionProfile& e) { e.BankDatabasePassword = "错误"; },
         common::UnusableFileMessage("dll/win32tk.dat")},
        // The seeding reads the bank: its failure must name the bank, not the work file.
        {"bank file without its kind table",
         [](const ProgramFolder& f, common::EditionProfile&) {
             ASSERT_TRUE(f.OpenBank().Exec("DROP TABLE tklrtxb"));
         },
         common::UnusableFileMessage("dll/win32tk.dat")},
        {"bank file without its question table",
         [](const ProgramFolder& f, common::EditionProfile&) {
             ASSERT_TRUE(f.OpenBank().Exec("DROP TABLE 题库表"));
         },
         common::UnusableFileMessage("dll/win32tk.dat")},
        {"damaged information file",
         [](const ProgramFolder& f, common::EditionProfile&) { Garble(f.path(common::kInfoFile)); },
         common::UnusableFileMessage("dll/win32xg.dat")},
        {"bank file cut by its last byte",
         [](const ProgramFolder& f, common::EditionProfile&) {
             Fill(f.OpenBank());
             Cut(f.path(common::kBankFile), 1);
         },
         common::UnusableFileMessage("dll/win32tk.dat")},
        {"information file cut by its last byte",
         [](const ProgramFolder& f, common::EditionProfile&) { Cut(f.path(common::kInfoFile), 1); },
         common::UnusableFileMessage("dll/win32xg.dat")},
        {"information file with a zeroed page",
         [](const ProgramFolder& f, common::EditionProfile&) {
             Fill(f.OpenInfo());
             const auto pageSize = f.OpenInfo().QueryValue("PRAGMA page_size").value()->asInt();
             ZeroPage(f.path(common::kInfoFile), 8, static_cast<int>(pageSize));
         },
         common::UnusableFileMessage("dll/win32xg.dat")},
        // The reason goes to the log, the file's name to the user.
        {"work file with damaged pages",
         [](const ProgramFolder& f, common::EditionProfile&) { DamageLastPages(f); },
         "数据检查错误！无法打开数据文件dll/"
         "win32xxb.dat，请检查是否重复打开考试软件或重装考试软件！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramFolder folder;
        common::EditionProfile edition = folder.edition();
        c.spoil(folder, edition);
        Opening o(folder, edition);
        EXPECT_FALSE(o.dbs.has_value());
        EXPECT_EQ(o.prompt.messages, std::vector<std::string>{c.message});
        EXPECT_EQ(o.app.endCalls, 1);
        // A file that is there but unusable has its reason logged.
        std::ifstream log(o.logPath);
        if (c.message != workMissing && c.message != bankMissing) {
            EXPECT_TRUE(log.good() && log.peek() != EOF) << "nothing logged";
        }
    }
}

// Runs the bank check to its end, as the program's timer does.
bool TakeBankCheckToTheEnd(const ProgramFolder& folder, Opening& o) {
    auto check = common::StartBankCheck(folder.appPath(), folder.edition());
    platform::log::Log log(o.logPath);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!common::TakeBankCheck(*check, o.prompt, log, o.app)) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Damage inside the bank, which the opening does not read through, is found by the check that
// runs beside the program: the bank's message, the reason in the log, the end.
TEST(BankCheckTest, DamageInsideTheBankIsReportedNamingTheFile) {
    for (const bool damaged : {false, true}) {
        SCOPED_TRACE(damaged);
        ProgramFolder folder;
        Fill(folder.OpenBank());
        if (damaged) ZeroPage(folder.path(common::kBankFile), 60, 1024);
        Opening o(folder);
        ASSERT_TRUE(o.dbs.has_value()) << "the opening reads the bank through";
        ASSERT_TRUE(o.prompt.messages.empty());
        ASSERT_TRUE(TakeBankCheckToTheEnd(folder, o));
        if (!damaged) {
            EXPECT_TRUE(o.prompt.messages.empty());
            EXPECT_EQ(o.app.endCalls, 0);
            continue;
        }
        EXPECT_EQ(o.prompt.messages,
                  std::vector<std::string>{common::UnusableFileMessage("dll/win32tk.dat")});
        EXPECT_EQ(o.app.endCalls, 1);
        std::ifstream log(o.logPath);
        const std::string logged((std::istreambuf_iterator<char>(log)), {});
        EXPECT_NE(logged.find("cannot use dll/win32tk.dat"), std::string::npos) << logged;
    }
}

TEST(OpenDatabasesTest, UnusableFileMessageNamesTheFile) {
    EXPECT_EQ(common::UnusableFileMessage("dll/win32tk.dat"),
              "数据检查错误！无法打开数据文件dll/win32tk.dat，"
              "请检查是否重复打开考试软件或重装考试软件！");
}

TEST(OpenDatabasesTest, LegacyFileIsOpenedWhenUsableAndSkippedOtherwise) {
    {
        ProgramFolder folder;
        folder.CreateLegacy();
        Opening o(folder);
        ASSERT_TRUE(o.dbs.has_value());
        ASSERT_TRUE(o.dbs->legacy.has_value());
        EXPECT_TRUE(o.dbs->legacy->TableExists("星级精华表"));
    }
    {
        ProgramFolder folder;
        Garble(folder.path(common::kLegacyFile));
        Opening o(folder);
        ASSERT_TRUE(o.dbs.has_value());
        EXPECT_FALSE(o.dbs->legacy.has_value());
        EXPECT_TRUE(o.prompt.messages.empty());
        EXPECT_EQ(o.app.endCalls, 0);
    }
}

// How many of this process's open files are the given file.
int OpenDescriptorsOf(const fs::path& file) {
    int n = 0;
    std::error_code ec;
    for (const auto& fd : fs::directory_iterator("/proc/self/fd", ec)) {
        std::error_code link;
        if (fs::read_symlink(fd.path(), link) == file) ++n;
    }
    return n;
}

TEST(OpenDatabasesTest, ASecondOpeningReplacesTheHandles) {
    ProgramFolder folder;
    common::Databases dbs = folder.OpenDatabases();
    ASSERT_TRUE(dbs.work.Execute("INSERT INTO 试卷表 VALUES ('a', 'b')"));
    // The file is replaced on the disk while the first handle still holds the old one; only the
    // new file gets a second row.
    const fs::path work = folder.path(common::kWorkFile);
    const fs::path old = work.string() + ".old";
    fs::rename(work, old);
    fs::copy_file(old, work);
    ASSERT_TRUE(folder.OpenWork().Execute("INSERT INTO 试卷表 VALUES ('only', 'new')"));
    ASSERT_EQ(dbs.work.QueryValue("SELECT count(*) FROM 试卷表").value()->asInt(), 1);
    ASSERT_GT(OpenDescriptorsOf(old), 0);

    dbs = folder.OpenDatabases();
    // The handles now read the file on the disk, and the old one is released.
    EXPECT_EQ(dbs.work.QueryValue("SELECT count(*) FROM 试卷表").value()->asInt(), 2);
    EXPECT_EQ(OpenDescriptorsOf(old), 0);
    EXPECT_GT(OpenDescriptorsOf(work), 0);
}

TEST(TableExistsTest, ExactNamesOnlyAndNeverEngineTables) {
    ProgramFolder folder;
    platform::db::Database work = folder.OpenWork();
    ASSERT_TRUE(work.Exec("CREATE TABLE MSysObjects (x)"));
    EXPECT_TRUE(common::TableExists(work, "system"));
    EXPECT_TRUE(common::TableExists(work, "测试表"));
    EXPECT_FALSE(common::TableExists(work, "System"));
    EXPECT_FALSE(common::TableExists(work, "txsetb"));
    EXPECT_FALSE(common::TableExists(work, "sqlite_master"));
    EXPECT_FALSE(common::TableExists(work, "MSysObjects"));
}

TEST(KindSettingsTest, CreationLeavesAnExistingTableAlone) {
    ProgramFolder folder;
    platform::db::Database work = folder.OpenWork();
    ASSERT_TRUE(
        work.Exec("CREATE TABLE txsetb (id int, tx Text(30), ts Text(5), tf Text(1), "
                  "txfz Text(5), extra TEXT)"));
    ASSERT_TRUE(work.Execute("INSERT INTO txsetb VALUES (2, '单项选择题', '7', '0', '1', 'x')"));
    ASSERT_TRUE(common::EnsureKindSettingsTable(work));
    auto rows = work.Query("SELECT * FROM txsetb");
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 1u);
    EXPECT_EQ((*rows)[0]["extra"].asText(), "x");

    ProgramFolder other;
    platform::db::Database fresh = other.OpenWork();
    ASSERT_TRUE(common::EnsureKindSettingsTable(fresh));
    EXPECT_TRUE(common::TableExists(fresh, "txsetb"));
    EXPECT_TRUE(common::EnsureKindSettingsTable(fresh));  // a second call is harmless
}

class SeedingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(common::EnsureKindSettingsTable(work));
        int id = 1;
        for (const char* kind : {"单项选择题", "单项选择题", "判断题", "A1型题"})
            ASSERT_NO_FATAL_FAILURE(AddQuestion(id++, kind));
    }
    void AddQuestion(int id, const std::string& kind) {
        ASSERT_TRUE(bank.Execute("INSERT INTO 题库表 (标识, 题号, 单多判) VALUES (?, ?, ?)",
                                 {id, id, kind}));
    }
    std::vector<std::string> Rows() {
        std::vector<std::string> out;
        auto rows = work.Query("SELECT id, tx, ts, tf, txfz FROM txsetb ORDER BY id");
        EXPECT_TRUE(rows);
        for (const auto& r : *rows) {
            out.push_back(r["id"].asText() + "|" + r["tx"].asText() + "|" + r["ts"].asText() + "|" +
                          r["tf"].asText() + "|" + r["txfz"].asText());
        }
        return out;
    }

    ProgramFolder folder;
    platform::db::Database work = folder.OpenWork();
    platform::db::Database bank = folder.OpenBank();
};

TEST_F(SeedingTest, AddsRowsOnlyForKindsWithQuestionsAndKeepsExistingRows) {
    // 判断题 already has a row with its own settings.
    ASSERT_TRUE(work.Execute("INSERT INTO txsetb VALUES (4, '判断题', '20', '0', '1')"));
    ASSERT_TRUE(common::SeedKindSettings(work, bank));
    const std::vector<std::string> expected = {"2|单项选择题|50|1|1", "4|判断题|20|0|1",
                                               "5|A1型题|50|1|1"};
    EXPECT_EQ(Rows(), expected);

    // A second run changes nothing.
    ASSERT_TRUE(common::SeedKindSettings(work, bank));
    EXPECT_EQ(Rows(), expected);
}

TEST_F(SeedingTest, KindNewToTheBankGetsARowAndVanishedKindsKeepTheirs) {
    ASSERT_TRUE(common::SeedKindSettings(work, bank));
    ASSERT_TRUE(bank.Execute("DELETE FROM 题库表 WHERE 单多判 = 'A1型题'"));
    ASSERT_NO_FATAL_FAILURE(AddQuestion(10, "简答题"));
    ASSERT_TRUE(common::SeedKindSettings(work, bank));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"2|单项选择题|50|1|1", "4|判断题|50|1|1",
                                                "5|A1型题|50|1|1", "15|简答题|50|1|1"}));
}

TEST_F(SeedingTest, AFailedSeedLeavesNoPartialRows) {
    ASSERT_TRUE(
        work.Exec("CREATE TRIGGER stop BEFORE INSERT ON txsetb WHEN NEW.id = 4 "
                  "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    EXPECT_FALSE(common::SeedKindSettings(work, bank));
    EXPECT_TRUE(Rows().empty());
}

class LookupTest : public ::testing::Test {
  protected:
    ProgramFolder folder;
    platform::db::Database bank = folder.OpenBank();
};

TEST_F(LookupTest, KindClassAndOrder) {
    EXPECT_EQ(common::GetKindClass(bank, "单项选择题"), "客观题");
    EXPECT_EQ(common::GetKindClass(bank, "论述题"), "主观题");
    EXPECT_EQ(common::GetKindOrder(bank, "单项选择题").value(), 1);
    EXPECT_EQ(common::GetKindOrder(bank, "论述题").value(), 15);
    // Unlisted kinds, and exact comparison.
    EXPECT_EQ(common::GetKindClass(bank, "不存在的题型"), "");
    EXPECT_EQ(common::GetKindOrder(bank, "不存在的题型").value(), 0);
    EXPECT_EQ(common::GetKindOrder(bank, "a1型题").value(), 0);
    EXPECT_EQ(common::GetKindOrder(bank, "").value(), std::nullopt);
}

TEST_F(LookupTest, BlankKindRunsNoQuery) {
    // A row whose kind is blank would answer 9 if a query ran.
    ASSERT_TRUE(bank.Execute("INSERT INTO tklrtxb VALUES (40, '  ', '客观题', 9)"));
    EXPECT_EQ(common::GetKindOrder(bank, "  ").value(), std::nullopt);
    EXPECT_EQ(common::GetKindClass(bank, "  "), "客观题");
}

TEST_F(LookupTest, DuplicateKindRowsGiveTheLastRowInTableOrder) {
    ASSERT_TRUE(bank.Execute("INSERT INTO tklrtxb VALUES (30, '重复题', '主观题', 5)"));
    ASSERT_TRUE(bank.Execute("INSERT INTO tklrtxb VALUES (20, '重复题', '客观题', 9)"));
    EXPECT_EQ(common::GetKindClass(bank, "重复题"), "主观题");
    EXPECT_EQ(common::GetKindOrder(bank, "重复题").value(), 5);
}

TEST_F(LookupTest, SubQuestionCountAndFirstClass) {
    for (auto [parent, id, kind] : {std::tuple{7, 702, "单项选择题"}, std::tuple{7, 701, "简答题"},
                                    std::tuple{8, 801, "未列出题型"}}) {
        ASSERT_TRUE(bank.Execute("INSERT INTO tklrzb (父标识, 标识, 单多判) VALUES (?, ?, ?)",
                                 {parent, id, kind}));
    }
    EXPECT_EQ(common::CountSubQuestions(bank, 7), 2);
    EXPECT_EQ(common::CountSubQuestions(bank, 8), 1);
    EXPECT_EQ(common::CountSubQuestions(bank, 9), 0);
    EXPECT_EQ(common::GetFirstSubQuestionClass(bank, 7), "主观题");  // smallest 标识: 701
    EXPECT_EQ(common::GetFirstSubQuestionClass(bank, 8), "");
    EXPECT_EQ(common::GetFirstSubQuestionClass(bank, 9), std::nullopt);
}

}  // namespace
}  // namespace tavlen
