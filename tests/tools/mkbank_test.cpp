// Runs mkbank into temporary program folders and reads back what it wrote.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "common/codec/bank_text.h"
#include "common/database/databases.h"
#include "common/database/schema.h"
#include "common/settings/edition_profile.h"
#include "mkbank/bank_source.h"
#include "mkbank/info_source.h"
#include "support/fake_ui.h"
#include "support/temp_dir.h"

namespace tavlen::mkbank {
namespace {

namespace fs = std::filesystem;
// Tests the mkbank program from outside, through the shell, and its source readers from inside.
// The fixture puts edition.ini into an empty folder first, because both the tool and the tests
// take passwords and codec values from it. A test then runs the tool, opens the databases with
// those values and compares the rows with what the readers parse from the same data folder.
// Further tests run the build's copy script and check the shipped bank and the parser's fault
// messages. The data folder is only read; what the tests write goes into temporary folders.
const fs::path kData = fs::path(TAVLEN_SOURCE_DIR) / "data";

// Gives the tool's exit code, or -1 when it did not end by exiting, for example after a signal.
// args reaches the shell as written, so paths in it have to go through Quote.
int RunMkbank(const std::string& args) {
    const std::string cmd = std::string("'") + TAVLEN_MKBANK_EXE + "' " + args + " >/dev/null 2>&1";
    const int rc = std::system(cmd.c_str());
    // std::system returns a wait status rather than the exit code. On Linux an exit code of 1
    // arrives as 256, and WEXITSTATUS turns it back into 1.
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

// Single quotes keep the shell from splitting a path at blanks or expanding signs in it. The path
// itself must hold no single quote.
std::string Quote(const fs::path& p) {
    return "'" + p.string() + "'";
}

// Binary mode keeps CR LF and zero bytes as they are on disc. A file that cannot be opened gives
// "", so checks on a file's first bytes fail for a missing file too.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Encoded texts come back without line feeds, so the source text loses them before it is compared:
// "a\nb" becomes "ab". A carriage return would stay.
std::string WithoutLf(std::string s) {
    std::erase(s, '\n');
    return s;
}

class ProgramFolderTest : public ::testing::Test {
  protected:
    // edition.ini has to be in place before the constants are read from the folder. A failed
    // ASSERT_ here makes GoogleTest skip the test body, so no test runs with an unfilled edition_.
    void SetUp() override {
        fs::copy_file(kData / "edition.ini", dir_.path() / "edition.ini");
        auto edition = common::InitEditionConstants(dir_.path().string());
        ASSERT_TRUE(edition) << edition.error();
        edition_ = *edition;
    }
    fs::path File(const char* relative) const { return dir_.path() / relative; }
    // relative is a path inside the program folder. An empty key is for a database stored without
    // encipherment, such as the information file.
    platform::db::Database Open(const char* relative, const std::string& key) const {
        auto db = platform::db::Database::Open(File(relative).string(), key);
        EXPECT_TRUE(db) << relative << ": " << db.error();
        return std::move(db).value();
    }

    testing::TempDir dir_;
    // Filled by SetUp from the same edition.ini that mkbank reads, so the passwords and codec
    // values here must match those used for writing.
    common::EditionProfile edition_;
};

TEST_F(ProgramFolderTest, DemoBankIsEncipheredAndReadsBackToItsSource) {
    ASSERT_EQ(RunMkbank(Quote(dir_.path()) + " --source " + Quote(kData)), 0);
    auto source = ReadBankSource(kData / "bank");
    ASSERT_TRUE(source) << source.error();
    // An empty source would let the row loops pass without checking anything, and front() below
    // needs at least one question.
    ASSERT_FALSE(source->questions.empty());

    // The file is enciphered on disk: no plain stem, no table name, no SQLite header.
    const std::string raw = ReadAll(File(common::kBankFile));
    EXPECT_EQ(raw.find(source->questions.front().row.stem), std::string::npos);
    EXPECT_EQ(raw.find("题库表"), std::string::npos);
    EXPECT_EQ(raw.find("SQLite format 3"), std::string::npos);
    // Opening must fail without a key and also with the work database's password: the bank has a
    // password of its own.
    EXPECT_FALSE(platform::db::Database::Open(File(common::kBankFile).string(), ""));
    EXPECT_FALSE(platform::db::Database::Open(File(common::kBankFile).string(),
                                              edition_.WorkDatabasePassword));

    platform::db::Database bank = Open(common::kBankFile, edition_.BankDatabasePassword);
    const common::BankTextCodec codec(edition_);
    // Serves the main questions and the sub-questions, since both tables carry the same columns.
    // The trace adds the question's id to each failure.
    auto checkRow = [&](const platform::db::Row& r, const common::BankQuestion& q) {
        SCOPED_TRACE(q.id);
        EXPECT_EQ(r["题目"].type(), platform::db::Value::Type::Blob);
        EXPECT_NE(r["题目"].bytes(), q.stem);
        EXPECT_EQ(codec.Decode(r["题目"]), WithoutLf(q.stem));
        const char* columns[] = {"选项A", "选项B", "选项C", "选项D", "选项E"};
        for (int k = 0; k < 5; ++k) {
            // NULL and an empty text are different here: a column is NULL exactly when the source
            // gives no such option. Only options that exist are decoded.
            EXPECT_EQ(r[columns[k]].isNull(), !q.options[k]) << columns[k];
            if (q.options[k]) {
                EXPECT_EQ(codec.Decode(r[columns[k]]), WithoutLf(*q.options[k]));
            }
        }
        EXPECT_EQ(r["正确项"].asText(), q.key.value_or(""));
        // The NULL check stands apart from the text check because value_or("") would make a
        // missing explanation look the same as an empty one.
        EXPECT_EQ(r["答案解释"].isNull(), !q.explanation);
        EXPECT_EQ(r["答案解释"].asText(), q.explanation.value_or(""));
        EXPECT_EQ(r["页码"].isNull(), !q.page);
        EXPECT_EQ(r["单多判"].asText(), q.kind);
        EXPECT_EQ(r["题型"].asText(), q.subject);
        EXPECT_EQ(r["类别"].asText(), q.category);
        EXPECT_EQ(r["章节"].asText(), q.chapter.value_or(""));
        EXPECT_EQ(r["zjid"].asInt(), q.zjid.value_or(0));
        // The tag is checked against the subject, chapter, category and id stored in the same row,
        // in that order. Code that changes one of these columns has to make the tag anew.
        EXPECT_TRUE(codec.CheckTag(r["标签"].bytes(), r["题型"].asText(), r["章节"].asText(),
                                   r["类别"].asText(), r["标识"].asInt()));
    };

    auto rows = bank.Query("SELECT * FROM 题库表 ORDER BY 题号");
    ASSERT_TRUE(rows) << rows.error();
    ASSERT_EQ(rows->size(), source->questions.size());
    // Sorted by parent and then by own id, so that one running index can follow the source's
    // nested lists. This lines up only while ids rise in source order.
    auto subs = bank.Query("SELECT * FROM tklrzb ORDER BY 父标识, 标识");
    ASSERT_TRUE(subs) << subs.error();
    size_t subIndex = 0;
    for (size_t i = 0; i < rows->size(); ++i) {
        const SourceQuestion& q = source->questions[i];
        const platform::db::Row& r = (*rows)[i];
        ASSERT_EQ(r["标识"].asInt(), q.row.id);
        // Question numbers start at 1 and have no gaps: the question at index 0 has number 1.
        EXPECT_EQ(r["题号"].asInt(), static_cast<std::int64_t>(i + 1));
        checkRow(r, q.row);
        for (const auto& s : q.subs) {
            // Stops before reading past the end when the table holds fewer sub-questions than the
            // source.
            ASSERT_LT(subIndex, subs->size());
            const platform::db::Row& sr = (*subs)[subIndex++];
            EXPECT_EQ(sr["父标识"].asInt(), q.row.id);
            EXPECT_EQ(sr["标识"].asInt(), s.id);
            checkRow(sr, s);
        }
    }
    // Catches surplus rows, which the loop above would never reach.
    EXPECT_EQ(subIndex, subs->size());

    auto kinds = bank.Query("SELECT ID, 题型, 题大类, 序列 FROM tklrtxb ORDER BY ID");
    ASSERT_TRUE(kinds);
    ASSERT_EQ(kinds->size(), source->kinds.size());
    // Rows come in ID order and are compared by position, so the source's list of kinds has to be
    // in ID order as well.
    for (size_t i = 0; i < kinds->size(); ++i) {
        EXPECT_EQ((*kinds)[i]["题型"].asText(), source->kinds[i].name);
        EXPECT_EQ((*kinds)[i]["题大类"].asText(), source->kinds[i].kindClass);
    }
}

TEST_F(ProgramFolderTest, InformationAndWorkDatabases) {
    ASSERT_EQ(RunMkbank(Quote(dir_.path()) + " --source " + Quote(kData)), 0);
    auto source = ReadInfoSource(kData / "info");
    ASSERT_TRUE(source) << source.error();

    // The information file opens with an empty key. Its entries are stored as plain text, line
    // feeds included, while the guide in wdb goes through a codec.
    platform::db::Database info = Open(common::kInfoFile, "");
    auto entries = info.Query("SELECT id, 标题, 内容 FROM 考试信息表 ORDER BY rowid");
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), source->entries.size());
    for (size_t i = 0; i < entries->size(); ++i) {
        EXPECT_EQ((*entries)[i]["id"].asText(), source->entries[i].id);
        EXPECT_EQ((*entries)[i]["内容"].asText(), source->entries[i].content);
    }
    const common::jmjm codec(edition_.CodecShift);
    auto guide = info.Query("SELECT ID, 标题, 内容 FROM wdb ORDER BY ID");
    ASSERT_TRUE(guide);
    ASSERT_EQ(guide->size(), source->guide.size());
    for (size_t i = 0; i < guide->size(); ++i) {
        const platform::db::Row& r = (*guide)[i];
        // Shows that the guide's text is really stored in changed form; decoding alone would also
        // pass with a codec that does nothing on both sides.
        EXPECT_NE(r["内容"].asText(), source->guide[i].content);
        EXPECT_EQ(codec.jmDe(r["标题"].asText()), source->guide[i].title);
        EXPECT_EQ(codec.jmDe(r["内容"].asText()), WithoutLf(source->guide[i].content));
    }

    platform::db::Database work = Open(common::kWorkFile, edition_.WorkDatabasePassword);
    for (const char* table : {"测试表", "试卷表", "输入表", "zwb", "成绩表", "最近试卷表", "xjjhb",
                              "stgjb", "system", "界面"}) {
        EXPECT_TRUE(work.TableExists(table)) << table;
    }
    auto system = work.Query("SELECT cssj FROM system");
    ASSERT_TRUE(system);
    // Exactly one row: the settings are read from a single record, and the rebuild test checks
    // that a second run adds no other.
    ASSERT_EQ(system->size(), 1u);
    EXPECT_EQ((*system)[0]["cssj"].asInt(), 120);
    // value() unwraps the outcome of the query; what remains may still be empty when no row was
    // found, hence the check before it is read.
    auto sample = work.QueryValue("SELECT 题目 FROM 界面 ORDER BY 题号 LIMIT 1").value();
    ASSERT_TRUE(sample);
    // The sample question is plain text, unlike the bank, where the same column holds an encoded
    // blob.
    EXPECT_EQ(sample->type(), platform::db::Value::Type::Text);
    EXPECT_FALSE(sample->asText().empty());

    // The program opens the folder without a message and seeds the kinds that have questions.
    testing::FakePrompt prompt;
    testing::FakeAppControl app;
    platform::log::Log log;
    auto dbs = common::OpenDatabases(dir_.path().string(), edition_, prompt, log, app);
    ASSERT_TRUE(dbs);
    EXPECT_TRUE(prompt.messages.empty());
    auto seeded = dbs->work.QueryValue("SELECT COUNT(*) FROM txsetb").value();
    ASSERT_TRUE(seeded);
    // This count depends on the shipped demo bank, so giving questions to a further kind there
    // means changing it here.
    EXPECT_EQ(seeded->asInt(), 15);
}

TEST_F(ProgramFolderTest, RebuildKeepsTheWorkDatabaseAndRemakesTheBank) {
    ASSERT_EQ(RunMkbank(Quote(dir_.path()) + " --source " + Quote(kData)), 0);
    std::int64_t questions = 0;
    {
        platform::db::Database work = Open(common::kWorkFile, edition_.WorkDatabasePassword);
        // A marker that only survives if the second run leaves the existing work database in
        // place.
        ASSERT_TRUE(work.Execute("INSERT INTO 成绩表 (用户代码, 成绩) VALUES ('card', '88')"));
        platform::db::Database bank = Open(common::kBankFile, edition_.BankDatabasePassword);
        questions = bank.QueryValue("SELECT COUNT(*) FROM 题库表").value()->asInt();
        // The opposite marker: the deleted question must be back after the second run, which shows
        // that the bank was built again and not just kept.
        ASSERT_TRUE(bank.Execute("DELETE FROM 题库表 WHERE 题号 = 1"));
    }
    ASSERT_EQ(RunMkbank(Quote(dir_.path()) + " --source " + Quote(kData)), 0);
    platform::db::Database work = Open(common::kWorkFile, edition_.WorkDatabasePassword);
    EXPECT_EQ(work.QueryValue("SELECT 成绩 FROM 成绩表 WHERE 用户代码 = 'card'").value()->asText(),
              "88");
    EXPECT_EQ(work.QueryValue("SELECT COUNT(*) FROM system").value()->asInt(), 1);
    platform::db::Database bank = Open(common::kBankFile, edition_.BankDatabasePassword);
    EXPECT_EQ(bank.QueryValue("SELECT COUNT(*) FROM 题库表").value()->asInt(), questions);
    // No file with the ending .new may stay behind once the bank is in place.
    EXPECT_FALSE(fs::exists(File("dll/win32tk.dat.new")));
}

TEST_F(ProgramFolderTest, SyntheticBank) {
    ASSERT_EQ(RunMkbank(Quote(dir_.path()) + " --source " + Quote(kData) + " --synthetic 400"), 0);
    platform::db::Database bank = Open(common::kBankFile, edition_.BankDatabasePassword);
    // The number asked for counts main questions only; sub-questions lie in tklrzb and come on top
    // of it.
    EXPECT_EQ(bank.QueryValue("SELECT COUNT(*) FROM 题库表").value()->asInt(), 400);
    EXPECT_GT(bank.QueryValue("SELECT COUNT(DISTINCT 单多判) FROM 题库表").value()->asInt(), 10);
    // Counts sub-questions whose parent is not in the bank; there must be none.
    EXPECT_EQ(bank.QueryValue("SELECT COUNT(*) FROM tklrzb WHERE 父标识 NOT IN "
                              "(SELECT 标识 FROM 题库表)")
                  .value()
                  ->asInt(),
              0);
    const common::BankTextCodec codec(edition_);
    // UNION ALL puts main and sub-questions through one loop. Both halves list the same columns in
    // the same order, because a union matches them by position and takes the names from the first
    // half.
    auto rows = bank.Query(
        "SELECT 标识, 题型, 章节, 类别, 题目, 标签 FROM 题库表 UNION ALL "
        "SELECT 标识, 题型, 章节, 类别, 题目, 标签 FROM tklrzb");
    ASSERT_TRUE(rows);
    for (const auto& r : *rows) {
        EXPECT_TRUE(codec.CheckTag(r["标签"].bytes(), r["题型"].asText(), r["章节"].asText(),
                                   r["类别"].asText(), r["标识"].asInt()));
        EXPECT_FALSE(codec.Decode(r["题目"]).empty());
    }
}

TEST_F(ProgramFolderTest, LegacyHistoryFileOnRequest) {
    ASSERT_EQ(RunMkbank(Quote(dir_.path()) + " --source " + Quote(kData)), 0);
    // A plain run must not create the history file; only the second run, with the option, may do
    // so.
    EXPECT_FALSE(fs::exists(File(common::kLegacyFile)));
    ASSERT_EQ(RunMkbank(Quote(dir_.path()) + " --source " + Quote(kData) + " --legacy-history"), 0);
    // The history file opens with the bank's password, not with that of the work database.
    platform::db::Database legacy = Open(common::kLegacyFile, edition_.BankDatabasePassword);
    platform::db::Database bank = Open(common::kBankFile, edition_.BankDatabasePassword);
    auto recent = legacy.Query("SELECT 试卷名称, 标识, 考生答案, 标记, 成绩 FROM 最近试卷表");
    ASSERT_TRUE(recent);
    ASSERT_EQ(recent->size(), 1u);
    const platform::db::Row& r = recent->front();
    // Columns are read by their place in the SELECT: r[0] is the paper's name, r[2] the answers,
    // r[4] the score.
    EXPECT_EQ(r[2].asText().back(), '_');  // lists end in "_"
    // Every question of the history is in the bank, under the subject of the paper's name.
    const std::string subject = r[0].asText().substr(0, r[0].asText().find('_'));
    auto tested = legacy.Query("SELECT 标识 FROM 测试表");
    ASSERT_TRUE(tested);
    // The score is stored as text and equals the number of questions in the paper, so 30 rows
    // would need "30".
    EXPECT_EQ(std::to_string(tested->size()), r[4].asText());
    // Looks each id up in the bank. The subject is the part of the paper's name before the first
    // "_", which is why a subject must not contain that sign.
    for (const auto& q : *tested) {
        EXPECT_EQ(
            bank.QueryValue("SELECT 题型 FROM 题库表 WHERE 标识 = ?", {q[0]}).value()->asText(),
            subject);
    }
    EXPECT_EQ(legacy.QueryValue("SELECT COUNT(*) FROM 星级精华表").value()->asInt(),
              static_cast<std::int64_t>(tested->size()));
}

TEST_F(ProgramFolderTest, FailuresAreReportedAndLeaveNoBank) {
    EXPECT_NE(RunMkbank(""), 0);
    EXPECT_NE(RunMkbank(Quote(dir_.path()) + " --synthetic x"), 0);
    testing::TempDir empty;  // no edition.ini
    EXPECT_NE(RunMkbank(Quote(empty.path()) + " --source " + Quote(kData)), 0);
    EXPECT_FALSE(fs::exists(empty.path() / common::kBankFile));
    // This folder does hold edition.ini, so the empty source is what makes the run fail.
    EXPECT_NE(RunMkbank(Quote(dir_.path()) + " --source " + Quote(empty.path())), 0);
    EXPECT_FALSE(fs::exists(File(common::kBankFile)));
}

// The copy step of the program folder's build target, run as the build runs it.
int RunCopyStep(const fs::path& dest) {
    // CMake takes the -D definitions into account only when they stand before -P, so the order of
    // these arguments matters.
    const std::string cmd = std::string("'") + TAVLEN_CMAKE_COMMAND + "' -DSOURCE=" + Quote(kData) +
                            " -DDEST=" + Quote(dest) + " -P '" + TAVLEN_COPY_PROGRAM_FILES +
                            "' >/dev/null 2>&1";
    const int rc = std::system(cmd.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

TEST(ProgramFilesCopyTest, LeavesThePageScriptToItsEncodedForm) {
    const fs::path script = fs::path("skin") / "public" / "style" / "answer.js";
    // Without this check, a script that had vanished from the data folder would make its absence
    // from the copy look like a success.
    ASSERT_TRUE(fs::exists(kData / script));

    // A fresh folder gets the shipped files but no plain page script.
    testing::TempDir fresh;
    ASSERT_EQ(RunCopyStep(fresh.path()), 0);
    EXPECT_TRUE(fs::exists(fresh.path() / "edition.ini"));
    EXPECT_TRUE(fs::exists(fresh.path() / "xhqset.ini"));
    EXPECT_TRUE(fs::exists(fresh.path() / "help" / "testimages" / "jg01.gif"));
    EXPECT_TRUE(fs::exists(fresh.path() / "skin" / "public" / "tick.gif"));
    EXPECT_FALSE(fs::exists(fresh.path() / script));

    // A folder whose page script is already stored encoded, and whose settings file the user
    // changed, keeps both when the copy runs again.
    testing::TempDir built;
    fs::create_directories(built.path() / script.parent_path());
    const std::string encoded = "O|;jYJkoLKEk]5Xjf5Q|d[E3LJ<p";
    // The content serves as a marker: the test only asks that these bytes stay unchanged.
    std::ofstream(built.path() / script, std::ios::binary) << encoded;
    // Written in binary so that CR LF stays as given and the comparison below is exact.
    std::ofstream(built.path() / "xhqset.ini", std::ios::binary) << "[xhqset]\r\nfont=mine\r\n";
    ASSERT_EQ(RunCopyStep(built.path()), 0);
    EXPECT_EQ(ReadAll(built.path() / script), encoded);
    EXPECT_EQ(ReadAll(built.path() / "xhqset.ini"), "[xhqset]\r\nfont=mine\r\n");
    // Shows that the copy really ran: files that were not there yet are added while the two
    // existing ones are kept.
    EXPECT_TRUE(fs::exists(built.path() / "skin" / "public" / "cross.gif"));
}

// Every picture that the pages name is in the laid-out program folder, and the display settings
// have background pictures to list.
TEST(ProgramFilesCopyTest, ShipsThePicturesThePagesName) {
    testing::TempDir folder;
    ASSERT_EQ(RunCopyStep(folder.path()), 0);
    const char* pictures[] = {
        "help/tkcsimg/dengpao.gif",   "help/tkcsimg/显示答案.gif",  "help/tkcsimg/隐藏答案.gif",
        "help/tkcsimg/默认界面.gif",  "help/tkcsimg/重做试卷.gif",  "help/tkcsimg/标记试题.gif",
        "help/tkcsimg/已经标记.gif",  "help/tkcsimg/批注试题.gif",  "help/tkcsimg/已经批注.gif",
        "help/tkcsimg/显示答案2.gif", "help/tkcsimg/隐藏答案2.gif", "help/tkcsimg/答案解释.gif",
        "help/tkcsimg/隐藏解释.gif",  "help/tkcsimg/更多记录.gif",  "help/tkcsimg/隐藏记录.gif",
        "skin/public/tick.gif",       "skin/public/cross.gif",      "skin/public/wz.gif",
    };
    // "GIF8" begins both GIF87a and GIF89a files. A missing picture reads as "" and fails the same
    // check.
    for (const char* picture : pictures)
        EXPECT_EQ(ReadAll(folder.path() / picture).substr(0, 4), "GIF8") << picture;
    int backgrounds = 0;
    // Each entry of this folder has to be a GIF, whatever its name, so no other kind of file may
    // be put there.
    for (const auto& entry : fs::directory_iterator(folder.path() / "help/tkcsimg/bjimg")) {
        EXPECT_EQ(ReadAll(entry.path()).substr(0, 4), "GIF8") << entry.path();
        ++backgrounds;
    }
    EXPECT_GE(backgrounds, 2);
}

TEST(BankSourceTest, ShippedDemoBankCoversEveryKind) {
    auto source = ReadBankSource(kData / "bank");
    ASSERT_TRUE(source) << source.error();
    std::set<std::string> kinds, subjects;
    std::map<std::string, std::set<std::int64_t>> zjidsOfChapter;
    bool picture = false;
    for (const auto& q : source->questions) {
        kinds.insert(q.row.kind);
        subjects.insert(q.row.subject);
        // The key joins subject, category and chapter, since a chapter's name alone may occur in
        // several of them. Chapter and zjid are read without a check, so the shipped questions
        // must have both.
        zjidsOfChapter[q.row.subject + "/" + q.row.category + "/" + *q.row.chapter].insert(
            *q.row.zjid);
        picture = picture || q.row.stem.find(".gif]") != std::string::npos;
    }
    // Bounds on the size of the shipped bank, counting main questions only; a bank that grows past
    // 260 needs a new limit.
    EXPECT_GE(source->questions.size(), 150u);
    EXPECT_LE(source->questions.size(), 260u);
    EXPECT_EQ(subjects, (std::set<std::string>{"药学专业知识一", "药学专业知识二"}));
    // Each listed kind needs a main question of that kind; one that occurs only as a sub-question
    // is not counted.
    for (const auto& k : source->kinds) EXPECT_TRUE(kinds.count(k.name)) << k.name;
    // The kinds whose points the settings pages set by ID.
    std::map<std::int64_t, std::string> byId;
    for (const auto& k : source->kinds) byId[k.id] = k.name;
    // An ID that is missing from the list reads as an empty name and so fails here too.
    EXPECT_EQ(byId[2], "单项选择题");
    EXPECT_EQ(byId[3], "多项选择题");
    EXPECT_EQ(byId[4], "判断题");
    for (const auto& [chapter, zjids] : zjidsOfChapter) EXPECT_EQ(zjids.size(), 1u) << chapter;
    EXPECT_TRUE(picture);
}

TEST(BankSourceTest, PictureMarksHaveTheirPictures) {
    auto source = ReadBankSource(kData / "bank");
    ASSERT_TRUE(source) << source.error();
    // Looks for marks such as [jg01.gif]. In "x[jg01.gif]" open is 1 and close is 10, so the name
    // takes 8 characters. Brackets around other text are passed over, and a bracket that is never
    // closed ends the search.
    auto check = [](const std::string& text) {
        for (size_t open = text.find('['); open != std::string::npos;
             open = text.find('[', open + 1)) {
            const size_t close = text.find(']', open);
            if (close == std::string::npos) break;
            const std::string name = text.substr(open + 1, close - open - 1);
            if (!name.ends_with(".gif")) continue;
            const fs::path picture = kData / "help" / "testimages" / name;
            EXPECT_TRUE(fs::exists(picture)) << name;
            // Stricter than the check on the copied pictures: here the file has to be a GIF89a.
            EXPECT_EQ(ReadAll(picture).substr(0, 6), "GIF89a") << name;
        }
    };
    for (const auto& q : source->questions) {
        check(q.row.stem);
        for (const auto& o : q.row.options) check(o.value_or(""));
        for (const auto& s : q.subs) check(s.stem);
    }
}

TEST(BankSourceTest, FaultsNameTheirLine) {
    auto kinds = ParseKinds(
        "2 单项选择题 客观题 1\n3 多项选择题 客观题 2\n7 A3型题 客观题 6\n"
        "4 判断题 客观题 3\n15 简答题 主观题 14\n",
        "kinds.txt");
    ASSERT_TRUE(kinds) << kinds.error();
    const std::string head = "科目 药学专业知识一\n类别 章节练习\n章节 1 第一章\n";
    struct Case {
        std::string body;
        std::string expected;  // part of the message
    } cases[] = {
        {"题 单项选择题\n干 x\nA a\nB b\nC c\nD d\n答 E\n", "t.txt:4"},
        {"题 单项选择题\nA a\nB b\nC c\nD d\n答 A\n", "干 is missing"},
        {"题 多项选择题\n干 x\nA a\nB b\nC c\nD d\n答 BA\n", "sorted"},
        {"题 判断题\n干 x\n答 A\n", "T or F"},
        {"题 A3型题\n干 x\n子 单项选择题\n干 y\nA a\nB b\nC c\nD d\n答 A\n", "at least 2"},
        {"题 单项选择题\n干 x\nA a\nB b\nC c\nD d\n答 A\n子 单项选择题\n", "t.txt:11"},
        {"题 名词题\n", "unknown kind"},
        {"题 简答题\n干 x\n", "reference answer"},
        {"章节 2 第二_章\n", "without \"_\""},
        {"析 x\n", "outside a question"},
        {"题 单项选择题\n干 x\nA a\nB b\nD d\nE e\n答 A\n", "gap"},
        {"题 A3型题\n干 共用\n子 判断题\n干 y\n答 T\n析 a\n析 b\n",
         "t.txt:10: field 析 given twice"},
    };
    for (const auto& c : cases) {
        // A new bank with the kinds but no questions for each case, so nothing parsed from an
        // earlier body remains.
        BankSource bank{*kinds, {}};
        const Status s = ParseQuestions(head + c.body, "t.txt", bank);
        EXPECT_FALSE(s) << c.body;
        // Only part of the message is compared, so the rest of its wording may change.
        EXPECT_NE(s.error().find(c.expected), std::string::npos) << s.error();
    }
    BankSource ok{*kinds, {}};
    ASSERT_TRUE(
        ParseQuestions(head + "题 A3型题\n干 共用\n子 单项选择题\n干 y\nA a\nB b\nC c\nD d\n答 B\n"
                              "子 多项选择题\n干 z\nA a\nB b\nC c\nD d\n答 AD\n"
                              "题 判断题\n干 t\n答 F\n",
                       "t.txt", ok));
    ASSERT_EQ(ok.questions.size(), 2u);
    // The parent has no answer line of its own; its key joins those of its sub-questions with
    // commas, in source order.
    EXPECT_EQ(ok.questions[0].row.key, "B,AD");
    EXPECT_EQ(ok.questions[0].subs.size(), 2u);
    // The source gives no options for a true-or-false question; the parser fills them in.
    EXPECT_EQ(ok.questions[1].row.options[0], "正确");
    // Sub-questions take no number: two of them come before this question, and it is still number
    // 2.
    EXPECT_EQ(ok.questions[1].row.number, 2);
}

}  // namespace
}  // namespace tavlen::mkbank
