/*
 * Builds one sample paper from up to five bank questions and writes it to the history database.
 * The loop stores a flag row and a question row for each question while it collects the paper's
 * joined lists, which then go into a single row. All inserts share one transaction, committed only
 * after the last has succeeded.
 */
#include "mkbank/legacy_history.h"

#include <string>

namespace tavlen::mkbank {

Status WriteLegacyHistory(platform::db::Database& legacy, platform::db::Database& bank) {
    auto rows = bank.Query(
        "SELECT 标识, 题型, 正确项, 单多判 FROM 题库表 WHERE 题型 = "
        "(SELECT 题型 FROM 题库表 ORDER BY 标识 LIMIT 1) ORDER BY 标识 LIMIT 5");
    if (!rows) return Error{rows.error()};
    if (rows->empty()) return Error{"the bank has no questions for a history file"};
    // The query keeps to one 题型, so the first row's value holds for all.
    const std::string subject = rows->front()[1].asText();
    const std::string paper = subject + "_旧版历史试卷";
    std::string ids, keys, answers, marks, notes;
    int number = 0;
    platform::db::Transaction tx(legacy);
    for (const platform::db::Row& q : *rows) {
        ++number;
        const std::string id = q[0].asText();
        ids += id + "_";
        keys += q[2].asText() + "_";
        // Every other question answered; the second one only marked, with a note.
        answers += (number % 2 == 1 ? q[2].asText() : "") + "_";
        marks += std::string(number == 2 ? "1" : "") + "_";
        notes += std::string(number == 2 ? "旧版批注" : "") + "_";
        auto flag = legacy.Execute("INSERT INTO 星级精华表 VALUES (?, ?, ?, ?)",
                                   {subject, id, number % 3 + 1, number == 1 ? 1 : 0});
        if (!flag) return Error{flag.error()};
        auto question = legacy.Execute("INSERT INTO 测试表 VALUES (?, ?, ?, ?, ?, ?, '')",
                                       {number, subject, q[2], paper, id, q[3]});
        if (!question) return Error{question.error()};
    }
    auto recent = legacy.Execute(
        "INSERT INTO 最近试卷表 VALUES ('2011-09-01 09:00:00', ?, ?, ?, ?, '1', ?, ?, ?)",
        {paper, keys, ids, std::to_string(number), answers, marks, notes});
    if (!recent) return Error{recent.error()};
    auto stored = legacy.Execute("INSERT INTO 试卷表 VALUES (?, '章节练习')", {paper});
    if (!stored) return Error{stored.error()};
    return tx.Commit();
}

}  // namespace tavlen::mkbank
