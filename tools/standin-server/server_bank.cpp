/*
 * Fills the question tables from the bank sources and later restamps single questions.
 * LoadServerBank reads the whole source, then binds each question through Columns into tkb7 and
 * its sub-questions into tklrzb. The names in kColumns, the values from Columns and the question
 * marks correspond only by position, so a change to one must be made in all three.
 * SetQuestionVersion edits one stored row in place.
 */
#include "server_bank.h"

#include "mkbank/bank_source.h"

namespace tavlen::standin {
namespace {

platform::db::Value Text(const std::optional<std::string>& v) {
    return v ? platform::db::Value(*v) : platform::db::Value();
}
platform::db::Value Number(const std::optional<std::int64_t>& v) {
    return v ? platform::db::Value(*v) : platform::db::Value();
}

// Twenty values in the order of kColumns. A question without a number takes its id as the number,
// and one without an entry date takes mkbank::kEnteredOn; other missing values go in as the empty
// Value.
platform::db::Params Columns(const common::BankQuestion& q, const common::EditionProfile& edition) {
    return {q.id,
            edition.ExamCategory,
            Number(q.number ? q.number : std::optional<std::int64_t>(q.id)),
            q.subject,
            q.stem,
            Text(q.options[0]),
            Text(q.options[1]),
            Text(q.options[2]),
            Text(q.options[3]),
            Text(q.options[4]),
            Text(q.key),
            Text(q.explanation),
            q.kind,
            Number(q.page),
            Text(q.chapter),
            Text(q.enteredOn ? q.enteredOn : std::optional<std::string>(mkbank::kEnteredOn)),
            Number(q.zjid),
            q.category,
            Text(q.subclass),
            Text(q.kind2)};
}

constexpr const char* kColumns =
    "标识, ksmc, 题号, 题型, 题目, 选项A, 选项B, 选项C, 选项D, 选项E, 正确项, 答案解释, 单多判, "
    "页码, 章节, 输入日期, zjid, 类别, 子类, 题型2";

}  // namespace

// Opens no transaction itself: StandinStore::Open holds one around the call and returns before
// Commit when this fails.
Status LoadServerBank(platform::db::Database& db, const std::filesystem::path& bankDir,
                      const common::EditionProfile& edition) {
    auto bank = mkbank::ReadBankSource(bankDir);
    if (!bank) return Error{bank.error()};
    const std::string marks = "?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?";
    auto question = db.Prepare("INSERT OR REPLACE INTO tkb7 (" + std::string(kColumns) +
                               ") VALUES (" + marks + ")");
    // The parent's id is the 21st and last value, so a sub-question can reuse Columns and append
    // it.
    auto sub = db.Prepare("INSERT OR REPLACE INTO tklrzb (" + std::string(kColumns) +
                          ", 父标识) VALUES (" + marks + ",?)");
    if (!question) return Error{question.error()};
    if (!sub) return Error{sub.error()};
    // Both prepared statements are run many times, so each run resets before it binds. A failed
    // step is noticed through error().
    auto run = [](platform::db::Statement& st, const platform::db::Params& params) -> Status {
        st.Reset();
        st.BindAll(params);
        st.Step();
        if (!st.error().empty()) return Error{st.error()};
        return Status::Ok();
    };
    for (const mkbank::SourceQuestion& q : bank->questions) {
        if (Status s = run(*question, Columns(q.row, edition)); !s) return s;
        for (const common::BankQuestion& child : q.subs) {
            platform::db::Params params = Columns(child, edition);
            params.emplace_back(q.row.id);
            if (Status s = run(*sub, params); !s) return s;
        }
    }
    return Status::Ok();
}

Status SetQuestionVersion(platform::db::Database& db, const std::string& table, std::int64_t id,
                          const std::string& stamp, const std::string& stem, bool setStem) {
    // A table name cannot be a bound parameter and is joined into the SQL, so only these three
    // names may pass.
    if (table != "tkb7" && table != "tklrzb" && table != "ytb") return Error{"no such bank table"};
    auto changed =
        setStem ? db.Execute("UPDATE " + table + " SET 输入日期 = ?, 题目 = ? WHERE 标识 = ?",
                             {stamp, stem, id})
                : db.Execute("UPDATE " + table + " SET 输入日期 = ? WHERE 标识 = ?", {stamp, id});
    if (!changed) return Error{changed.error()};
    // An UPDATE that matches no row still succeeds, with a count of 0; an unknown id shows only
    // here.
    if (*changed == 0) return Error{"no question " + std::to_string(id) + " in " + table};
    return Status::Ok();
}

}  // namespace tavlen::standin
