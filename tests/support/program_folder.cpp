/*
 * Lays out a temporary program folder on disk and opens its databases for tests. The constructor
 * writes the settings, loads them into edition_, and then creates the databases with the passwords
 * found there, so the later open calls use the same keys. Setup failures are thrown as exceptions,
 * which lets a test use the folder without checking results. The two helpers Create and
 * OpenExisting differ in that the first makes the file and runs its DDL.
 */
#include "support/program_folder.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "common/database/schema.h"
#include "support/fake_ui.h"

namespace tavlen::testing {
namespace {

// Test values: deliberately not those of the shipped edition.
constexpr const char* kEditionIni =
    "[edition]\n"
    "ExamCategory=执业药师资格\n"
    "ExamShortName=执业药师\n"
    "MainServerUrl=http://127.0.0.1:1\n"
    "BackupServerUrl=http://127.0.0.1:1/\n"
    "ProbeAccountName=testprobe\n"
    "ReachabilityAnswer=test-net-ok\n"
    "ProbeAnswer=test-probe-ok\n"
    "RequestCheckRule=31,7,1000003\n"
    "WorkDatabasePassword=testwrk\n"
    "BankDatabasePassword=测试题库口令字\n"
    "CodecShift=2\n"
    "CipherExpansionEntry=13\n"
    "CipherExpansionBit=10\n"
    "InstallCode=TEST-INSTALL-1\n";

struct Kind {
    int id;
    const char* name;
    const char* kindClass;
};
// The position in this array becomes the 序列 column: id 2 is stored with 1, id 16 with 15.
// Reordering the entries therefore changes the stored order, not the ids.
constexpr Kind kKinds[] = {
    {2, "单项选择题", "客观题"}, {3, "多项选择题", "客观题"}, {4, "判断题", "客观题"},
    {5, "A1型题", "客观题"},     {6, "A2型题", "客观题"},     {7, "A3型题", "客观题"},
    {8, "A4型题", "客观题"},     {9, "B1型题", "客观题"},     {10, "案例分析题", "客观题"},
    {11, "计算题", "主观题"},    {12, "综合题", "主观题"},    {13, "名词解释", "主观题"},
    {14, "填空题", "主观题"},    {15, "简答题", "主观题"},    {16, "论述题", "主观题"},
};

// Turns a failed Status into an exception, with the given text in front to tell which step failed.
void Check(const Status& s, const std::string& what) {
    if (!s) throw std::runtime_error(what + ": " + s.error());
}

platform::db::Database Create(const std::string& path, const std::string& key,
                              const std::string& ddl) {
    auto db = platform::db::Database::Open(path, key, {.create = true});
    if (!db) throw std::runtime_error(db.error());
    Check(db->Exec(ddl), path);
    return std::move(db).value();
}

platform::db::Database OpenExisting(const std::string& path, const std::string& key) {
    auto db = platform::db::Database::Open(path, key);
    if (!db) throw std::runtime_error(db.error());
    return std::move(db).value();
}

}  // namespace

// appPath_ is built from dir_, so dir_ must stay declared before it in the class.
ProgramFolder::ProgramFolder() : appPath_(dir_.path().string()) {
    namespace fs = std::filesystem;
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the next line reads it.
    std::ofstream(path("edition.ini"), std::ios::binary) << kEditionIni;
    auto edition = common::InitEditionConstants(appPath_);
    if (!edition) throw std::runtime_error(edition.error());
    edition_ = *edition;

    // The throwing overloads are used here; filesystem_error derives from std::runtime_error, so
    // the constructor's documented exception type holds.
    fs::copy_file(fs::path(TAVLEN_SOURCE_DIR) / "data" / "xhqset.ini", iniPath());
    // The folder must exist before the first Create, since SQLite makes a file but not its parent
    // directory.
    fs::create_directories(path("dll"));

    platform::db::Database work =
        Create(path(common::kWorkFile), edition_.WorkDatabasePassword, common::schema::WorkDdl());
    auto row = work.Execute(
        "INSERT INTO system (login, zdtt, ttsj, zdda, sdda, qpcs, cssj, zkz, kskm) "
        "VALUES (0, 0, 0, 0, 0, 0, 120, 0, '')");
    if (!row) throw std::runtime_error(row.error());

    platform::db::Database bank =
        Create(path(common::kBankFile), edition_.BankDatabasePassword, common::schema::BankDdl());
    int order = 1;
    for (const Kind& k : kKinds) {
        auto added = bank.Execute("INSERT INTO tklrtxb (ID, 题型, 题大类, 序列) VALUES (?,?,?,?)",
                                  {k.id, k.name, k.kindClass, order++});
        if (!added) throw std::runtime_error(added.error());
    }

    // The returned handle is dropped at once, as only the file with its tables is wanted.
    Create(path(common::kInfoFile), "", common::schema::InfoDdl());
}

common::Databases ProgramFolder::OpenDatabases() const {
    FakePrompt prompt;
    FakeAppControl app;
    platform::log::Log log;
    auto dbs = common::OpenDatabases(appPath_, edition_, prompt, log, app);
    if (!dbs) {
        // The reason shown is the last message the opening code gave the fake prompt; without any
        // message the text ends after the colon.
        throw std::runtime_error("opening failed: " +
                                 (prompt.messages.empty() ? "" : prompt.messages.back()));
    }
    return std::move(*dbs);
}

platform::db::Database ProgramFolder::OpenWork() const {
    return OpenExisting(path(common::kWorkFile), edition_.WorkDatabasePassword);
}

platform::db::Database ProgramFolder::OpenBank() const {
    return OpenExisting(path(common::kBankFile), edition_.BankDatabasePassword);
}

platform::db::Database ProgramFolder::OpenInfo() const {
    return OpenExisting(path(common::kInfoFile), "");
}

// Can be const because it changes only the disk, not a member. Tests that need the legacy file
// call it, since the constructor does not create it.
void ProgramFolder::CreateLegacy() const {
    Create(path(common::kLegacyFile), edition_.BankDatabasePassword, common::schema::LegacyDdl());
}

}  // namespace tavlen::testing
