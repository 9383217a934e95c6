/*
 * Turns plain question rows and kind rows into inserts on three statements prepared once by Create
 * and reused for each row. AddQuestion and AddSubQuestion have the codec encipher the stem and
 * options and compute the tag, then list the values in placeholder order; AddKind passes its
 * values as they are. All three end in Run, which returns the statement's error text as a Status.
 * The writer keeps only the codec's address, so the codec must outlive it.
 */
#include "common/codec/bank_row_writer.h"

namespace tavlen::common {
namespace {

platform::db::Value Opt(const std::optional<std::string>& v) {
    return v ? platform::db::Value(*v) : platform::db::Value();
}
platform::db::Value Opt(const std::optional<std::int64_t>& v) {
    return v ? platform::db::Value(*v) : platform::db::Value();
}

const char kInsertQuestion[] =
    "INSERT INTO 题库表 (标识, 题号, 题型, 单多判, 类别, 章节, zjid, 题目, 选项A, 选项B, 选项C, "
    "选项D, 选项E, 正确项, 答案解释, 页码, 标签, 输入日期, 星级, 精华, 错次, 对次, 子类, 题型2) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
const char kInsertSub[] =
    "INSERT INTO tklrzb (父标识, 标识, 单多判, 题型, 题目, 选项A, 选项B, 选项C, 选项D, 选项E, "
    "正确项, 答案解释, 页码, 章节, 类别, zjid, 输入日期, 标签, 题型2) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
const char kInsertKind[] = "INSERT INTO tklrtxb (ID, 题型, 题大类, 序列) VALUES (?, ?, ?, ?)";

}  // namespace

Result<BankRowWriter> BankRowWriter::Create(platform::db::Database& bank,
                                            const BankTextCodec& codec) {
    auto question = bank.Prepare(kInsertQuestion);
    if (!question) return Error{question.error()};
    auto sub = bank.Prepare(kInsertSub);
    if (!sub) return Error{sub.error()};
    auto kind = bank.Prepare(kInsertKind);
    if (!kind) return Error{kind.error()};
    return BankRowWriter(codec, std::move(*question), std::move(*sub), std::move(*kind));
}

Status BankRowWriter::Run(platform::db::Statement& st, const platform::db::Params& params) {
    // Clears the previous row's execution before new values are bound. The error is copied out
    // before the closing Reset, which success and failure both pass, so the statement is ready for
    // the next row.
    st.Reset();
    st.BindAll(params);
    st.Step();
    std::string error = st.error();
    st.Reset();
    if (!error.empty()) return Error{error};
    return {};
}

Status BankRowWriter::AddQuestion(const BankQuestion& q) {
    const BankTextCodec& c = *codec_;
    // Values are matched to columns by position alone, so this order must follow kInsertQuestion.
    // A row with id 12 and no number gets 12 as its 题号 too.
    platform::db::Params p = {
        q.id,       q.number.value_or(q.id), q.subject,   q.kind,
        q.category, Opt(q.chapter),          Opt(q.zjid), c.EncodeValue(q.stem)};
    for (const auto& option : q.options)
        p.push_back(option ? c.EncodeValue(*option) : platform::db::Value());
    p.insert(p.end(),
             {Opt(q.key), Opt(q.explanation), Opt(q.page),
              platform::db::Value::Blob(c.Tag(q.subject, q.chapter.value_or(""), q.category, q.id)),
              Opt(q.enteredOn), Opt(q.stars), Opt(q.essential), Opt(q.wrongCount),
              Opt(q.rightCount), Opt(q.subclass), Opt(q.kind2)});
    return Run(question_, p);
}

Status BankRowWriter::AddSubQuestion(const BankQuestion& q) {
    const BankTextCodec& c = *codec_;
    // The order differs from AddQuestion: the parent id leads, kind precedes subject, and the tag
    // follows the date.
    platform::db::Params p = {q.parentId, q.id, q.kind, q.subject, c.EncodeValue(q.stem)};
    for (const auto& option : q.options)
        p.push_back(option ? c.EncodeValue(*option) : platform::db::Value());
    p.insert(p.end(),
             {Opt(q.key), Opt(q.explanation), Opt(q.page), Opt(q.chapter), q.category, Opt(q.zjid),
              Opt(q.enteredOn),
              platform::db::Value::Blob(c.Tag(q.subject, q.chapter.value_or(""), q.category, q.id)),
              Opt(q.kind2)});
    return Run(sub_, p);
}

Status BankRowWriter::AddKind(std::int64_t id, const std::string& name,
                              const std::string& kindClass, std::int64_t order) {
    return Run(kind_, {id, name, kindClass, order});
}

}  // namespace tavlen::common
