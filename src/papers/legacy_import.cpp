/*
 * Carries an old history database over into the current one. Recent papers, the paper list and the
 * paper questions replace the rows already there, while answers, marks, notes and flags are set
 * question by question in the study records. ImportLegacyHistory fixes one time stamp, then runs
 * the four table steps inside a single transaction on the work database, and the first error ends
 * the run. ImportLegacyHistoryFile wraps this and renames the source file only after success, so a
 * failed import can be tried again.
 */
#include "papers/legacy_import.h"

#include <cstdio>
#include <vector>

#include "common/database/databases.h"
#include "common/remote_sql/server_date.h"
#include "common/util/date_time_text.h"
#include "common/util/name_part.h"
#include "papers/question_id.h"
#include "papers/recent_paper_store.h"
#include "papers/study_records.h"
#include "platform/text/split_text.h"

namespace tavlen::papers {
namespace {

using papers::StudyField;

// The id list drives the loop; an answer, mark or note list that is shorter simply reads as empty
// at the end.
std::string Element(const std::vector<std::string>& list, std::size_t i) {
    return i < list.size() ? list[i] : std::string();
}

// The whole result is in memory before the calling step deletes or writes anything, so an
// unreadable source table is noticed while that step's target rows are still untouched.
Result<std::vector<platform::db::Row>> ReadAll(platform::db::Database& legacy,
                                               const std::string& sql) {
    auto rows = legacy.Query(sql);
    if (!rows) return Error{"cannot read the history file: " + rows.error()};
    return rows;
}

// Ids of the history that name no question of the bank, skipped and counted for the log.
struct SkippedIds {
    // Counts entries, not distinct questions: an unknown id met in two papers adds 2. The recent
    // papers and the flags share this counter.
    int count = 0;
};

// True when text names a question of the bank.
Result<bool> IsBankQuestion(papers::PapersContext& ctx, const std::string& text) {
    // Text that gives no positive id is answered without a query. A failing query is an error and
    // not false, otherwise an unreadable bank would pass for a history full of unknown questions.
    const auto id = papers::BankQuestionId(text);
    if (!id || *id <= 0) return false;
    auto found = ctx.bank().Query("SELECT 1 FROM 题库表 WHERE 标识 = ? LIMIT 1", {*id});
    if (!found) return Error{"cannot read the bank: " + found.error()};
    return !found->empty();
}

// The two overloads let a caller wrap either kind of database result and get the same error
// prefix.
Status Checked(const Result<std::int64_t>& r) {
    if (!r) return Error{"cannot write the imported history: " + r.error()};
    return Status::Ok();
}

Status Checked(const Status& s) {
    if (!s) return Error{"cannot write the imported history: " + s.error()};
    return Status::Ok();
}

// Splits each recent paper into its questions, sets their study fields, then adds the paper's own
// row. Papers are taken in rowid order, so when a question occurs in several of them, the values
// of the last one are set last.
Status ImportRecentPapers(papers::PapersContext& ctx, platform::db::Database& legacy,
                          papers::LegacyImportProgress& progress, const std::string& stamp,
                          SkippedIds& skipped) {
    auto rows = ReadAll(legacy,
                        "SELECT 首次做卷日期, 试卷名称, 正确答案, 标识, 成绩, 正确率, 考生答案, "
                        "标记, 批注 FROM 最近试卷表 ORDER BY rowid");
    if (!rows) return Error{rows.error()};
    if (Status s = Checked(papers::DeleteRecentPapers(ctx.work())); !s) return s;
    for (const platform::db::Row& row : *rows) {
        // The four lists run in parallel: position i in each belongs to the same question. The
        // count below leaves out the last id element, so "12_15_7" stands for two questions, 12
        // and 15. It relies on the split giving at least one element.
        const std::vector<std::string> ids = LegacyListElements(row[3].asText());
        const std::vector<std::string> answers = LegacyListElements(row[6].asText());
        const std::vector<std::string> marks = LegacyListElements(row[7].asText());
        const std::vector<std::string> notes = LegacyListElements(row[8].asText());
        const std::string subject = common::GetNamePart(row[1].asText(), 0, ctx.prompt);
        // Whatever follows the last "_" of the id list is not a question.
        const std::size_t count = ids.size() - 1;
        // A paper with no answer text at all passes no question fields on, not even its marks and
        // notes; its row is still added below.
        const bool anyAnswer = !row[6].asText().empty();
        for (std::size_t i = 0; i < count; ++i) {
            progress.SetBar(static_cast<int>(count), static_cast<int>(i));
            const std::string answer = Element(answers, i);
            const std::string mark = Element(marks, i);
            const std::string note = Element(notes, i);
            // Entries with nothing to carry over are passed by before the bank lookup, so they
            // cost no query and do not count as skipped.
            if (!anyAnswer || (answer.empty() && mark.empty() && note.empty())) continue;
            auto question = IsBankQuestion(ctx, ids[i]);
            TRY(question);
            if (!*question) {
                ++skipped.count;
                continue;
            }
            // Once one of the three has text, all three are set, the empty ones included.
            TRY(papers::SetQuestionStudyField(ctx, subject, ids[i], StudyField::ksda, answer));
            TRY(papers::SetQuestionStudyField(ctx, subject, ids[i], StudyField::biaoji, mark));
            TRY(papers::SetQuestionStudyField(ctx, subject, ids[i], StudyField::bj, note));
            // An empty answer is no attempt: it would count as a wrong one.
            if (!answer.empty()) {
                TRY(papers::RecordAnswerAt(ctx, subject, ids[i], answer, stamp));
            }
        }
        // The answer list, row[6], is the one column not handed on, as its elements went to the
        // study records above. The row is added even when every id in it was skipped.
        if (Status s = Checked(papers::AddImportedRecentPaper(
                ctx.work(), {row[0], row[1], row[2], row[3], row[4], row[5], row[7], row[8]}));
            !s) {
            return s;
        }
    }
    return Status::Ok();
}

Status ImportFlags(papers::PapersContext& ctx, platform::db::Database& legacy,
                   papers::LegacyImportProgress& progress, SkippedIds& skipped) {
    auto rows = ReadAll(legacy, "SELECT 科目, 标识, 星级, 精华 FROM 星级精华表 ORDER BY rowid");
    if (!rows) return Error{rows.error()};
    int n = 0;
    for (const platform::db::Row& row : *rows) {
        // The index advances before the bank check, so skipped rows still move the bar.
        progress.SetBar(static_cast<int>(rows->size()), n++);
        const std::string km = row[0].asText();
        const std::string bs = row[1].asText();
        auto question = IsBankQuestion(ctx, bs);
        TRY(question);
        if (!*question) {
            ++skipped.count;
            continue;
        }
        // A missing flag is left as it is rather than written as 0.
        if (!row[2].isNull()) {
            TRY(papers::SetQuestionStudyField(ctx, km, bs, StudyField::xj, row[2].asText()));
        }
        if (!row[3].isNull()) {
            TRY(papers::SetQuestionStudyField(ctx, km, bs, StudyField::jh, row[3].asText()));
        }
    }
    return Status::Ok();
}

Status ImportPapers(papers::PapersContext& ctx, platform::db::Database& legacy,
                    papers::LegacyImportProgress& progress) {
    auto rows = ReadAll(legacy, "SELECT 试卷名称, 试卷类别 FROM 试卷表 ORDER BY rowid");
    if (!rows) return Error{rows.error()};
    // The delete comes after the read and inside the caller's transaction, so the old list is
    // given up only together with the successful import.
    if (Status s = Checked(ctx.work().Execute("DELETE FROM 试卷表")); !s) return s;
    int n = 0;
    for (const platform::db::Row& row : *rows) {
        progress.SetBar(static_cast<int>(rows->size()), n++);
        if (Status s = Checked(ctx.work().Execute(
                "INSERT INTO 试卷表 (试卷名称, 试卷类别) VALUES (?, ?)", {row[0], row[1]}));
            !s) {
            return s;
        }
    }
    return Status::Ok();
}

// Replaces the question rows of the papers, keeping those whose 标识 the bank knows. Dropped rows
// are not added to the skipped count, so the log line does not cover them.
Status ImportPaperQuestions(papers::PapersContext& ctx, platform::db::Database& legacy,
                            papers::LegacyImportProgress& progress) {
    auto rows = ReadAll(legacy,
                        "SELECT 题号, 题型, 正确项, 卷号, 标识, 单多判, 批注 FROM 测试表 "
                        "ORDER BY rowid");
    if (!rows) return Error{rows.error()};
    if (Status s = Checked(ctx.work().Execute("DELETE FROM 测试表")); !s) return s;
    int n = 0;
    for (const platform::db::Row& row : *rows) {
        progress.SetBar(static_cast<int>(rows->size()), n++);
        auto inBank = ctx.bank().Query("SELECT 1 FROM 题库表 WHERE 标识 = ? LIMIT 1", {row[4]});
        if (!inBank) return Error{"cannot read the bank: " + inBank.error()};
        if (inBank->empty()) continue;
        // The source query reads neither 标签 nor 标记, so each imported row starts with an empty
        // label and mark 0.
        if (Status s = Checked(ctx.work().Execute(
                "INSERT INTO 测试表 (题号, 题型, 正确项, 卷号, 标识, 单多判, 批注, 标签, 标记) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, '', 0)",
                {row[0], row[1], row[2], row[3], row[4], row[5], row[6]}));
            !s) {
            return s;
        }
    }
    return Status::Ok();
}

}  // namespace

std::vector<std::string> LegacyListElements(const std::string& text) {
    return platform::text::SplitText(text, '_');
}

Status ImportLegacyHistory(papers::PapersContext& ctx, platform::db::Database& legacy,
                           papers::LegacyImportProgress& progress) {
    // The tip goes up before the server is asked for the time, so it already shows while that call
    // runs.
    progress.ShowTip(kLegacyImportTip);
    // The answers are stamped with one time, read before the transaction opens: the server's,
    // read now, else the local clock's.
    if (Status read = ctx.serverClock.ReadNow(); !read) {
        // A failed read is only logged: the import goes on with whatever time GetServerDate still
        // gives, or the local clock if that is empty.
        ctx.log.Write("server clock before the history import", read.error());
    }
    std::string stamp = common::GetServerDate(ctx.serverClock);
    if (stamp.empty()) {
        stamp = common::Format(common::Now(ctx.clock));
        ctx.log.Write("history import",
                      "no server time, answers stamped with the local clock " + stamp);
    }
    // Declared outside the transaction so that the total is still there for the log afterwards.
    SkippedIds skipped;
    Status result = platform::db::Transact(ctx.work(), [&](platform::db::Database&) -> Status {
        TRY(ImportRecentPapers(ctx, legacy, progress, stamp, skipped));
        TRY(ImportFlags(ctx, legacy, progress, skipped));
        // These two steps need neither the stamp nor the skipped count and share one signature,
        // which lets a loop run them.
        for (auto step : {ImportPapers, ImportPaperQuestions}) {
            TRY(step(ctx, legacy, progress));
        }
        return Status::Ok();
    });
    // Runs after success and after a returned error alike, so the tip does not stay up when a step
    // fails.
    progress.Hide();
    if (result && skipped.count > 0) {
        ctx.log.Write("history import", "skipped " + std::to_string(skipped.count) +
                                            " entries whose id is no question of the bank");
    }
    return result;
}

// Without an open history database there is nothing to import, and that counts as success.
Status ImportLegacyHistoryFile(papers::PapersContext& ctx, papers::LegacyImportProgress& progress) {
    if (!ctx.dbs.legacy) return Status::Ok();
    // On an error the database stays open and the file keeps its name, ready for another attempt.
    if (Status s = ImportLegacyHistory(ctx, *ctx.dbs.legacy, progress); !s) return s;
    const std::string file = ctx.appPath + "/" + common::kLegacyFile;
    // The connection is closed first, because Windows normally refuses to rename a file that is
    // still open. If the rename then fails, the history is already imported; another call returns
    // Ok without importing twice, as long as the database has not been opened again.
    ctx.dbs.legacy.reset();
    if (std::rename(file.c_str(), (file + ".bak").c_str()) != 0) {
        return Error{"cannot move the imported history file aside"};
    }
    return Status::Ok();
}

}  // namespace tavlen::papers
