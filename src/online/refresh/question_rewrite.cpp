/*
 * Turns a server's content reply into updates of stored question rows. The reply is read by field
 * position into a QuestionContent; the rewrite functions then encipher its texts, compute a tag
 * and update rows that already exist, inserting none. The bank row and the paper's two copies
 * receive the same enciphered texts and the same tag. All of it runs on the work connection, where
 * the bank file is attached under a schema name before the first update.
 */
#include "online/refresh/question_rewrite.h"

#include <vector>

#include "common/util/numeric_value.h"

namespace tavlen::online {
namespace {

// The schema name of the bank file on the work connection.
constexpr const char* kBankSchema = "tk";
constexpr std::size_t kContentFields = 22;

// Empty text becomes NULL in the row, which keeps a blank page or zjid distinct from 0.
std::optional<std::int64_t> WholeOrNull(const std::string& text) {
    if (text.empty()) return std::nullopt;
    return ClampToWhole<std::int64_t>(common::NumericValue(text));
}

platform::db::Value Optional(const std::optional<std::int64_t>& v) {
    return v ? platform::db::Value(*v) : platform::db::Value();
}

// Attaches the bank file to the work connection once; it stays attached for the run.
Status AttachBank(common::Databases& dbs, const common::EditionProfile& edition) {
    // Column 1 of each database_list row is the schema name. Finding it there means an earlier
    // call attached the file; a second ATTACH under the same name would fail.
    auto names = dbs.work.Query("PRAGMA database_list");
    if (!names) return Error{names.error()};
    for (const platform::db::Row& r : *names) {
        if (r[1].asText() == kBankSchema) return Status::Ok();
    }
    // Path and key are bound as parameters, so a quote inside either cannot break the statement.
    auto attached = dbs.work.Execute(std::string("ATTACH DATABASE ? AS ") + kBankSchema + " KEY ?",
                                     {dbs.bank.path(), edition.BankDatabasePassword});
    if (!attached) return Error{"cannot attach the bank: " + attached.error()};
    return Status::Ok();
}

// The enciphered texts: 题目, 选项A..选项E.
std::vector<platform::db::Value> Texts(const common::BankTextCodec& codec,
                                       const QuestionContent& q) {
    // Index 0 is the stem and 1 to 5 are options A to E; RowParams and the updates of the paper's
    // copies rely on these positions.
    std::vector<platform::db::Value> v{codec.EncodeValue(q.stem)};
    for (const std::string& o : q.options) v.push_back(codec.EncodeValue(o));
    return v;
}

// The update of a bank row (题库表 or tklrzb) by its id; parameters from RowParams.
std::string RowUpdate(const std::string& table) {
    // The 18 placeholders are filled by position from RowParams, so a column added or moved here
    // needs the same change there. The table name is joined in because SQL cannot bind one.
    return "UPDATE " + table +
           " SET 题型 = ?, 题目 = ?, 选项A = ?, 选项B = ?, 选项C = ?, 选项D = ?, 选项E = ?, "
           "正确项 = ?, 答案解释 = ?, 单多判 = ?, 页码 = ?, 章节 = ?, 输入日期 = ?, zjid = ?, "
           "类别 = ?, 题型2 = ?, 标签 = ? WHERE 标识 = ?";
}

platform::db::Params RowParams(const QuestionContent& q, const std::vector<platform::db::Value>& t,
                               const platform::db::Value& tag, std::int64_t id) {
    return {q.subject,
            t[0],
            t[1],
            t[2],
            t[3],
            t[4],
            t[5],
            q.key,
            q.explanation,
            q.kind,
            Optional(q.page),
            q.chapter,
            q.enteredOn,
            Optional(q.zjid),
            q.category,
            q.kind2,
            tag,
            id};
}

Status Run(platform::db::Database& db, const std::string& sql, const platform::db::Params& params) {
    auto r = db.Execute(sql, params);
    if (!r) return Error{r.error()};
    return Status::Ok();
}

}  // namespace

Result<QuestionContent> ParseQuestionContent(const ServerTextReply& reply) {
    // Field gives "" past the last field, so without this check a short reply, such as the single
    // field "error", would parse as blank content and could overwrite a stored question.
    if (reply.size() < kContentFields) {
        return Error{"content reply of " + std::to_string(reply.size()) + " fields"};
    }
    const auto f = [&](std::size_t i) { return reply.Field(i); };
    QuestionContent q;
    q.subject = f(1);
    q.stem = f(2);
    for (int i = 0; i < 5; ++i) q.options[i] = f(3 + i);
    q.key = f(8);
    q.explanation = f(9);
    q.kind = f(10);
    q.subId = f(11);
    q.page = WholeOrNull(f(12));
    q.chapter = f(13);
    // Stored as 输入日期, the stamp that StoredStamp reads back for a later comparison.
    q.enteredOn = f(14);
    q.zjid = WholeOrNull(f(15));
    q.category = f(19);
    q.kind2 = f(21);
    return q;
}

Status RewriteBankQuestion(common::Databases& dbs, const common::EditionProfile& edition,
                           const common::BankTextCodec& codec, const QuestionContent& q,
                           std::int64_t id, const std::string& paperKey) {
    TRY(AttachBank(dbs, edition));
    // The tag depends on subject, chapter, category and id, so it is recomputed from the new
    // content and written together with it.
    const platform::db::Value tag =
        platform::db::Value::Blob(codec.Tag(q.subject, q.chapter, q.category, id));
    const std::vector<platform::db::Value> t = Texts(codec, q);
    // The paper tables are matched by the id as text, the bank row by the number.
    const std::string idText = std::to_string(id);
    return platform::db::Transact(dbs.work, [&](platform::db::Database& work) -> Status {
        // An error returned here skips the later updates and fails the transaction. An update that
        // matches no row is no error.
        TRY(Run(work, RowUpdate("tk.题库表"), RowParams(q, t, tag, id)));
        TRY(Run(work,
                "UPDATE main.测试表 SET 题型 = ?, 正确项 = ?, 答案解释 = ?, 单多判 = ?, 页码 = ?, "
                "标签 = ?, 题目 = ?, 选项A = ?, 选项B = ?, 选项C = ?, 选项D = ?, 选项E = ? "
                "WHERE 卷号 = ? AND 标识 = ?",
                {q.subject, q.key, q.explanation, q.kind, Optional(q.page), tag, t[0], t[1], t[2],
                 t[3], t[4], t[5], paperKey, idText}));
        return Run(work,
                   "UPDATE main.输入表 SET 题型 = ?, 单多判 = ?, 题目 = ?, 选项A = ?, 选项B = ?, "
                   "选项C = ?, 选项D = ?, 选项E = ?, 标签 = ? WHERE 卷号 = ? AND 标识 = ?",
                   {q.subject, q.kind, t[0], t[1], t[2], t[3], t[4], t[5], tag, paperKey, idText});
    });
}

Status RewriteSubQuestion(common::Databases& dbs, const common::EditionProfile& edition,
                          const common::BankTextCodec& codec, const QuestionContent& q,
                          std::int64_t subId) {
    TRY(AttachBank(dbs, edition));
    const platform::db::Value tag =
        platform::db::Value::Blob(codec.Tag(q.subject, q.chapter, q.category, subId));
    // A single UPDATE is atomic by itself, so no transaction is opened.
    return Run(dbs.work, RowUpdate("tk.tklrzb"), RowParams(q, Texts(codec, q), tag, subId));
}

}  // namespace tavlen::online
