/*
 * Builds the databases of a program folder from source texts and the edition's settings.
 * BuildProgramDatabases reads the edition and both sources first, then passes each database
 * through MakeFresh, which creates a temporary file, runs the DDL, calls a fill function and
 * renames the result into place. The Write functions are those fills: each opens a transaction,
 * inserts its rows and commits at the end, returning early with a message that names the failing
 * row. The bank comes first, then the information file, the work file if absent and, on request,
 * the history file, which is filled with the finished bank at hand. A failure stops the run, but
 * files already renamed stay replaced.
 */
#include "mkbank/program_databases.h"

#include <functional>

#include "common/database/databases.h"
#include "common/database/schema.h"
#include "mkbank/legacy_history.h"
#include "mkbank/synthetic_bank.h"

namespace tavlen::mkbank {
namespace {

namespace fs = std::filesystem;

// Makes a database file anew: written under a temporary name and renamed over the old file,
// so that a failure leaves the old file as it was.
Status MakeFresh(const fs::path& path, const std::string& key, const std::string& ddl,
                 const std::function<Status(platform::db::Database&)>& fill) {
    // The temporary file sits in the same folder as its target, so the rename stays within one
    // file system.
    const fs::path temp = path.string() + ".new";
    std::error_code ec;
    // Clears what an interrupted run may have left, so that the DDL meets an empty database and
    // not existing tables. A missing file is no error here, and ec is not looked at.
    fs::remove(temp, ec);
    {
        // The enclosing block ends the life of db before the rename below, so the file is no
        // longer held by this handle when it takes its final name.
        auto db = platform::db::Database::Open(temp.string(), key, {.create = true});
        if (!db) return Error{temp.string() + ": " + db.error()};
        if (Status s = db->Exec(ddl); !s) return Error{temp.string() + ": " + s.error()};
        if (Status s = fill(*db); !s) {
            fs::remove(temp, ec);
            return Error{path.string() + ": " + s.error()};
        }
    }
    // Reached only when the DDL and the fill have both succeeded. Until this point the old file
    // has not been touched.
    fs::rename(temp, path, ec);
    if (ec) return Error{"cannot replace " + path.string() + ": " + ec.message()};
    return {};
}

}  // namespace

// Used for the generated bank as well as the plain one, since the kinds come from the source
// either way. An early return skips the Commit, as in the other Write functions.
Status WriteKinds(platform::db::Database& bank, const std::vector<SourceKind>& kinds) {
    platform::db::Transaction tx(bank);
    for (const auto& k : kinds) {
        auto r = bank.Execute("INSERT INTO tklrtxb (ID, 题型, 题大类, 序列) VALUES (?, ?, ?, ?)",
                              {k.id, k.name, k.kindClass, k.order});
        if (!r) return Error{"kind " + k.name + ": " + r.error()};
    }
    return tx.Commit();
}

Status WriteQuestions(platform::db::Database& bank, const common::BankTextCodec& codec,
                      const std::vector<SourceQuestion>& questions) {
    platform::db::Transaction tx(bank);
    auto writer = common::BankRowWriter::Create(bank, codec);
    if (!writer) return Error{writer.error()};
    for (const auto& q : questions) {
        // The parent goes in before its sub-questions, and all questions share one transaction, so
        // a bad sub-question also keeps the earlier questions from being committed.
        if (Status s = writer->AddQuestion(q.row); !s) {
            return Error{"question " + std::to_string(q.row.id) + ": " + s.error()};
        }
        for (const auto& sub : q.subs) {
            if (Status s = writer->AddSubQuestion(sub); !s) {
                return Error{"sub-question " + std::to_string(sub.id) + ": " + s.error()};
            }
        }
    }
    return tx.Commit();
}

Status WriteInfo(platform::db::Database& info, const common::jmjm& codec,
                 const InfoSource& source) {
    platform::db::Transaction tx(info);
    for (const auto& e : source.entries) {
        auto r = info.Execute("INSERT INTO 考试信息表 (id, 标题, 内容) VALUES (?, ?, ?)",
                              {e.id, e.title, e.content});
        if (!r) return Error{"entry " + e.id + ": " + r.error()};
    }
    for (const auto& g : source.guide) {
        // Guide titles and contents are stored encoded with the edition's codec, whereas the
        // entries in the loop above are stored as plain text. A reader of these tables has to
        // treat the two differently. The error message uses the plain title.
        auto r = info.Execute("INSERT INTO wdb (ID, 标题, 内容) VALUES (?, ?, ?)",
                              {g.id, codec.JmEn(g.title), codec.JmEn(g.content)});
        if (!r) return Error{"guide entry " + g.title + ": " + r.error()};
    }
    return tx.Commit();
}

Status WriteWork(platform::db::Database& work) {
    platform::db::Transaction tx(work);
    // Just kskm is bound as a parameter; the other options are literals in the statement.
    auto r = work.Execute(
        "INSERT INTO system (login, zdtt, ttsj, zdda, sdda, qpcs, cssj, zkz, kskm) "
        "VALUES (0, 0, 0, 0, 1, 0, 120, 0, ?)",
        {""});
    if (!r) return Error{"system: " + r.error()};
    // The sample has the correct letter and the entered answer both set to B, which is 卡托普利 in the
    // option list. If the options are reordered, both letters and the explanation must follow.
    r = work.Execute(
        "INSERT INTO 界面 (题号, 单多判, 题目, 选项A, 选项B, 选项C, 选项D, 选项E, 正确项, "
        "答案解释, "
        "输入答案) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {1, "单项选择题", "下列药物中，属于血管紧张素转换酶抑制剂的是", "氯沙坦", "卡托普利",
         "硝苯地平", "美托洛尔", "氢氯噻嗪", "B",
         "卡托普利为含巯基的血管紧张素转换酶抑制剂；氯沙坦为血管紧张素Ⅱ受体拮抗剂。", "B"});
    if (!r) return Error{"界面: " + r.error()};
    return tx.Commit();
}

Result<BuildReport> BuildProgramDatabases(const BuildOptions& options) {
    auto edition = common::InitEditionConstants(options.programDir.string());
    // The edition supplies the passwords and the codec settings, so nothing can be written before
    // it is read.
    if (!edition) return Error{edition.error()};
    const fs::path dll = options.programDir / "dll";
    std::error_code ec;
    // An existing folder is not an error for create_directories, so repeated runs pass through
    // here.
    fs::create_directories(dll, ec);
    if (ec) return Error{"cannot make " + dll.string() + ": " + ec.message()};

    // Both sources are read before any database is made, so a mistake in either text leaves all
    // the old files in place.
    auto source = ReadBankSource(options.sourceDir / "bank");
    if (!source) return Error{source.error()};
    auto info = ReadInfoSource(options.sourceDir / "info");
    if (!info) return Error{info.error()};

    // The lambdas below hold this codec by reference. It serves the question texts and, through
    // codec.codec(), the guide.
    const common::BankTextCodec codec(*edition);
    BuildReport report;
    Status bank = MakeFresh(options.programDir / common::kBankFile, edition->BankDatabasePassword,
                            common::schema::BankDdl(), [&](platform::db::Database& db) -> Status {
                                // The kinds are written in their own transaction, before either
                                // sort of question.
                                if (Status s = WriteKinds(db, source->kinds); !s) return s;
                                if (options.synthetic) {
                                    auto counts = WriteSyntheticBank(db, codec, *options.synthetic);
                                    if (!counts) return Error{counts.error()};
                                    report.questions = counts->questions;
                                    report.subQuestions = counts->subQuestions;
                                    return {};
                                }
                                // These counts are set before the rows are written, which does no
                                // harm: if writing fails, the function returns an error and the
                                // report is dropped.
                                report.questions =
                                    static_cast<std::int64_t>(source->questions.size());
                                for (const auto& q : source->questions)
                                    report.subQuestions += q.subs.size();
                                return WriteQuestions(db, codec, source->questions);
                            });
    if (!bank) return Error{bank.error()};

    Status infoDb =
        MakeFresh(options.programDir / common::kInfoFile, "", common::schema::InfoDdl(),
                  [&](platform::db::Database& db) { return WriteInfo(db, codec.codec(), *info); });
    if (!infoDb) return Error{infoDb.error()};
    report.infoEntries = static_cast<std::int64_t>(info->entries.size());
    report.guideEntries = static_cast<std::int64_t>(info->guide.size());

    // An existing work file is kept whole, and its tables are not compared with the current DDL.
    // To get a new layout the file must be removed before the run.
    const fs::path work = options.programDir / common::kWorkFile;
    if (!fs::exists(work, ec)) {
        Status s =
            MakeFresh(work, edition->WorkDatabasePassword, common::schema::WorkDdl(), WriteWork);
        if (!s) return Error{s.error()};
        report.workCreated = true;
    }
    if (options.legacyHistory) {
        // Opens the bank that was renamed into place above, so this step cannot move ahead of it.
        // The handle has to outlive the MakeFresh call, whose fill function uses it by reference.
        auto bankDb = platform::db::Database::Open(
            (options.programDir / common::kBankFile).string(), edition->BankDatabasePassword);
        if (!bankDb) return Error{bankDb.error()};
        Status s = MakeFresh(
            options.programDir / common::kLegacyFile, edition->BankDatabasePassword,
            common::schema::LegacyDdl(),
            [&](platform::db::Database& legacy) { return WriteLegacyHistory(legacy, *bankDb); });
        if (!s) return Error{s.error()};
    }
    return report;
}

}  // namespace tavlen::mkbank
