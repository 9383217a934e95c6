#include "papers/right_wrong_table.h"

#include "common/util/numeric_value.h"
#include "papers/judge_answer.h"

namespace tavlen::papers {
namespace {

// One row's lookup: true when the statement has a first row for the bound values, which is then
// read from the statement in place.
bool FirstRow(platform::db::Statement& st, const platform::db::Params& params) {
    st.Reset();
    st.BindAll(params);
    return st.Step();
}

}  // namespace

Status RebuildRightWrongTable(platform::db::Database& work, platform::db::Database& bank,
                              const std::string& cardNumber, const std::string& paperKey) {
    auto sheet = work.Query(
        "SELECT 题号, 题型, 正确项, 单多判, 标识 FROM 输入表 WHERE 卷号 = ? "
        "ORDER BY 题号, rowid",
        {paperKey});
    if (!sheet) return Error{sheet.error()};
    auto bankKey = bank.Prepare("SELECT 正确项 FROM 题库表 WHERE 标识 = ?");
    if (!bankKey) return Error{bankKey.error()};
    auto study = work.Prepare(
        "SELECT ksda, biaoji FROM xjjhb WHERE kh = ? AND km = ? AND bs = ? ORDER BY rowid "
        "LIMIT 1");
    if (!study) return Error{study.error()};
    auto insert = work.Prepare(
        "INSERT INTO zwb (题号, 类别, 正确项, 选择项, 正误情况, 标记, 试卷, 单多判, 输入答案, "
        "标识) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    if (!insert) return Error{insert.error()};

    // The keys of every question are read in one read transaction of the bank, not each in a
    // transaction of its own (a lock and a look at the file per question).
    platform::db::Transaction bankRead(bank);
    return platform::db::Transact(work, [&](platform::db::Database& d) -> Status {
        TRY(d.Execute("DELETE FROM zwb"));
        for (const auto& q : *sheet) {
            const std::string subject = q["题型"].asText();
            const std::string kind = q["单多判"].asText();
            const std::string id = q["标识"].asText();

            // 题库表.标识 is a number; an id that is none has no bank row.
            platform::db::Value key;
            if (FirstRow(*bankKey, {ClampToWhole<std::int64_t>(common::NumericValue(id))}) &&
                !id.empty()) {
                key = bankKey->Column(0);
            }
            std::string saved, mark;
            if (FirstRow(*study, {cardNumber, subject, id})) {
                saved = study->Column(0).asText();
                mark = study->Column(1).asText();
            }
            const std::string verdict = papers::JudgeAnswer(key.asText(), saved, kind);

            insert->Reset();
            insert->BindAll({q["题号"], subject, key, q["正确项"], verdict,
                             common::NumericValue(mark) != 0 ? 1 : 0, paperKey, kind, saved, id});
            insert->Step();
            if (!insert->error().empty()) return Error{insert->error()};
        }
        return bankRead.Commit();
    });
}

}  // namespace tavlen::papers
