/*
 * Replaces the rows of a derived paper with the zwb questions that carry one verdict. Ctcz and
 * Wzst differ only in the key suffix, the verdict and whether answers are kept; both go through
 * Rebuild, which checks the key, then clears the old rows and writes the new ones in one
 * transaction. zwb has to be filled beforehand, since it is only read here.
 */
#include "papers/right_wrong_rebuild.h"

#include <string_view>

namespace tavlen::papers {
namespace {

Result<int> Rebuild(platform::db::Database& work, const std::string& key, std::string_view suffix,
                    std::string_view verdict, bool keepAnswers) {
    // The size test also refuses a key that is the suffix alone, with no base key before it.
    if (key.size() <= suffix.size() || !key.ends_with(suffix)) {
        return Error{"not a derived paper key: " + key};
    }
    int k = 0;
    TRY(platform::db::Transact(work, [&](platform::db::Database& d) -> Status {
        TRY(d.Execute("DELETE FROM 测试表 WHERE 卷号 = ?", {key}));
        auto rows = d.Query(
            "SELECT 类别, 正确项, 标识, 单多判, 标记, 批注, 选择项 FROM zwb "
            "WHERE 正误情况 = ? ORDER BY 题号, rowid",
            {std::string(verdict)});
        if (!rows) return Error{rows.error()};

        auto insert = d.Prepare(
            "INSERT INTO 测试表 (题号, 题型, 卷号, 页码, 标签, 正确项, 标识, 单多判, 标记, 批注, "
            "输入答案) VALUES (?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?)");
        if (!insert) return Error{insert.error()};
        for (const auto& r : *rows) {
            insert->Reset();
            // k rises before each row is bound, so zwb questions 4, 9 and 15 become 1, 2 and 3.
            // The values must follow the column list above, in which 页码 is the literal 0 and takes
            // none.
            insert->BindAll({++k, r[0], key, platform::db::Value::Blob(""), r[1], r[2], r[3], r[4],
                             r[5], keepAnswers ? r[6] : platform::db::Value()});
            insert->Step();
            if (!insert->error().empty()) return Error{insert->error()};
        }
        return Ok();
    }));
    return k > 0 ? 1 : 0;
}

}  // namespace

Result<int> Ctcz(platform::db::Database& work, const std::string& derivedKey) {
    return Rebuild(work, derivedKey, "_错题试卷", "错误", true);
}

Result<int> Wzst(platform::db::Database& work, const std::string& derivedKey) {
    return Rebuild(work, derivedKey, "_未做试题", "未做", false);
}

}  // namespace tavlen::papers
