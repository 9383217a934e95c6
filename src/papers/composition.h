#pragma once
// The composition pipeline. A collector copies candidate questions into the scratch paper (the
// 测试表 rows of "临时试卷"); the finishing stage copies at most the configured number of each
// kind (txsetb) into the final paper, numbered on across the kinds, and deletes the scratch
// paper. A composition runs in one transaction of each file (Composition), so one that fails
// part-way leaves nothing behind, and it commits the bank once at most.
#include <string>
#include <vector>

#include "papers/paper_key.h"
#include "papers/paper_panel.h"
#include "papers/papers_context.h"
#include "platform/db/database.h"
#include "platform/result.h"

namespace tavlen::papers {

// One composition: opens a transaction on the work file and one on the bank, and clears
// leftover scratch rows. The bank's is written only when a compound question's joined key or a
// mark copy changes a row; its reads share it. Destroyed without Commit(), everything it wrote
// is rolled back; Commit() gives the error of a clearing that failed (and then rolls back)
// instead of committing. The bank commits first: a failed bank commit leaves no paper.
class Composition {
  public:
    Composition(platform::db::Database& work, platform::db::Database& bank);
    explicit Composition(PapersContext& ctx) : Composition(ctx.work(), ctx.bank()) {}
    Composition(const Composition&) = delete;
    Composition& operator=(const Composition&) = delete;
    Status Commit() {
        TRY(cleared_);
        TRY(bankTx_.Commit());
        return tx_.Commit();
    }

  private:
    platform::db::Transaction tx_;
    platform::db::Transaction bankTx_;
    Status cleared_;
};

// One row of the question-kind settings (txsetb).
struct KindSetting {
    std::string kind;       // tx
    int count = 0;          // ts: its numeric value rounded (halves to even), at least 0
    double countValue = 0;  // ts: its numeric value as stored
    bool included = false;  // tf "1"
};

enum class KindSettingOrder { ById, TableOrder };

// The kind settings by id or in table order; empty when they cannot be read.
std::vector<KindSetting> ReadKindSettings(platform::db::Database& work, KindSettingOrder order);

// The names the finishing stage puts into the key: the panel's subject, its first chosen
// chapter and its practice state.
RuleNames RuleNamesOf(const PaperPanel& panel);

// Finishing: copies the scratch rows of every included kind (txsetb tf 1, by id) into the
// final paper of the rule (key: FinalPaperKey(rule, extra, serial, names)), deletes the scratch
// paper, and for "星级", "精华", "关键字", "错次", "分类" with rows, and always for "错题试卷"
// and "错题重做", shows "<key>已生成!共 <n> 题!" and sets ComposedPaperKey. Returns n.
// A failed read or write ends it with the error, before any report: the caller then drops
// its Composition, which rolls everything back.
Result<int> SJZL2(papers::PapersContext& ctx, papers::PaperPanel& panel, const std::string& source,
                  const std::string& extra, int serial, const std::string& rule,
                  const papers::RuleNames& names);

// The same over every kind of txsetb (at most 20), for the wrong-question redo dialog; reports
// for "星级", "精华", "关键字", "错次", "错题试卷" and "错题重做" also with no row.
Result<int> SJZL2_ctcz(papers::PapersContext& ctx, papers::PaperPanel& panel,
                       const std::string& source, const std::string& extra, int serial,
                       const std::string& rule, const papers::RuleNames& names);

// Copies the scratch rows of one kind into the paper `key`: the first `count` of them, or all
// for the rule "章节". number is the running question number; returns it advanced, or the
// error of a failed read or write.
Result<int> Txsjzl(papers::PapersContext& ctx, papers::PaperPanel& panel, int count,
                   const std::string& kind, int number, const std::string& source,
                   const std::string& key, const std::string& rule);

// Fills KindOrder with the kinds of tklrtxb in 序列 order; returns their number.
int TxFzA(papers::PapersContext& ctx);

// The keys of the sub-questions of question id joined by "," (by sub-question id), also
// written to the question's 正确项 in the bank; "" when it has none. An error when the bank
// could not be read or written.
Result<std::string> JoinSubQuestionAnswers(platform::db::Database& bank, const std::string& id);

}  // namespace tavlen::papers
