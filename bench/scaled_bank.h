#pragma once
// A generated bank of a given size with what the composers and the reports read: quotas summing
// to 100 over the bank's kinds, the first subject chosen, and an answer track of one record for
// every tenth question (so that the track grows with the bank).
#include <string>

#include "bench_core.h"
#include "papers/paper_panel.h"

namespace tavlen::bench {

inline constexpr int kPaperQuestions = 100;
inline constexpr const char* kKeyword = "药";

struct ScaledBank : BenchCore {
    explicit ScaledBank(int questions)
        : BenchCore(std::make_unique<papers::SeededRandomSource>(42), questions) {
        subject =
            dbs.bank.QueryValue("SELECT 题型 FROM 题库表 ORDER BY 标识 LIMIT 1").value()->asText();
        auto kinds = dbs.work.Query("SELECT ID FROM txsetb ORDER BY ID").value();
        const int each = kPaperQuestions / static_cast<int>(kinds.size());
        int left = kPaperQuestions;
        for (size_t i = 0; i < kinds.size(); ++i) {
            const int quota = i + 1 == kinds.size() ? left : each;
            left -= quota;
            Require(dbs.work.Execute("UPDATE txsetb SET ts = ?, tf = '1' WHERE ID = ?",
                                     {std::to_string(quota), kinds[i][0]}),
                    "kind quota");
        }
        const auto answered =
            dbs.bank.Query("SELECT 标识 FROM 题库表 WHERE 题型 = ? AND 标识 % 10 = 0", {subject});
        Require(answered, "answered questions");
        Require(platform::db::Transact(dbs.work,
                                       [&](platform::db::Database& d) -> Status {
                                           for (const platform::db::Row& r : *answered) {
                                               TRY(d.Execute(
                                                   "INSERT INTO stgjb (rq, da, bs, km, kh) VALUES "
                                                   "('2026-01-01 08:00:00', 'A', ?, ?, 'card01')",
                                                   {r[0].asText(), subject}));
                                           }
                                           return Ok();
                                       }),
                "answer track");
        panel.subject = subject;
        panel.category = "章节练习";
        panel.randomPick = true;
        session.cardNumber = "card01";
    }

    // Removes the composed papers, so that every run starts from the same files.
    void Clear() {
        Require(dbs.work.Execute("DELETE FROM 测试表"), "clearing the papers");
        Require(dbs.work.Execute("DELETE FROM 试卷表"), "clearing the papers");
    }

    papers::PaperPanel panel;
    std::string subject;
};

}  // namespace tavlen::bench
