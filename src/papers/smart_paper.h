#pragma once
// Smart composition ("按选定条件智能组卷"): one to ten papers of the panel's subject under the
// chapter condition and the per-kind quotas of txsetb, by random picks or by the first
// questions in bank order. Options are never shuffled: the pages show the options in bank order
// and the final paper keeps only the key, so a shuffled question would be scored against a key
// its page does not show.
#include <cstdint>
#include <string>
#include <vector>

#include "papers/paper_panel.h"
#include "papers/papers_context.h"
#include "platform/db/database.h"
#include "platform/result.h"

namespace tavlen::papers {

// The columns of a bank question that the scratch paper takes, in this order. The options stay
// in the bank: the finishing stage keeps only the key, and the pages read the options from the
// bank.
inline constexpr const char* kScratchColumns = "标识, 题型, 单多判, 正确项, 标签, 章节";
enum ScratchColumn {
    kScratchId,
    kScratchSubject,
    kScratchKind,
    kScratchKey,
    kScratchTag,
    kScratchChapter,
    kScratchColumnCount
};

// Appends bank rows read with kScratchColumns to the scratch paper as questions 1..n; the
// integrity tag goes along only when withTag (the smart picks leave it empty).
Status AppendScratchRows(platform::db::Database& work,
                         const std::vector<const platform::db::Row*>& rows, bool withTag = false);
// The same for every row of a list.
Status AppendScratchRows(platform::db::Database& work, const std::vector<platform::db::Row>& rows,
                         bool withTag = false);

// The bank questions of the subject under the chapter condition and an optional extra condition
// (its values bound), read with kScratchColumns in 题号 order.
Result<std::vector<platform::db::Row>> SubjectQuestions(
    PapersContext& ctx, const std::string& subject, const ChapterCondition& chapters,
    const std::string& extraClause = "", const platform::db::Params& extraParams = {});

// The ids of the subject's questions of one kind under the chapter condition, in 题号 order (at
// most limit of them; all for a negative limit), read from the bank's index alone.
Result<std::vector<std::int64_t>> PickableIds(PapersContext& ctx, const std::string& subject,
                                              const std::string& kind,
                                              const ChapterCondition& chapters, int limit = -1);

// The bank questions of the ids, read with kScratchColumns, in the order given; an id without a
// question is left out.
Result<std::vector<platform::db::Row>> QuestionsById(PapersContext& ctx,
                                                     const std::vector<std::int64_t>& ids);

// Adds the 试卷表 row of a composed paper.
Status ListComposedPaper(platform::db::Database& work, const std::string& name,
                         const std::string& category);

// The number of papers per click from Text2: a value of 0 or less becomes "1"; above 10 shows
// "最多一次生成10套！" and becomes "10"; the value is rounded (halves to even).
int SmartPaperCount(PaperPanel& panel, platform::ui::Prompt& prompt);

// "按选定条件智能组卷": "请选择科目！" without a subject; otherwise ends a running test and
// composes the papers of Text2 with the panel disabled.
void XPbutton3_Click(papers::PapersContext& ctx, papers::PaperPanel& panel);

// Composes SmartPaperCount papers, each with its own serial; the tree is reloaded once.
void Atjscsj(papers::PapersContext& ctx, papers::PaperPanel& panel);

// Composes one smart paper in one transaction; returns its number of questions (0 when none
// matched), or the error of a failed read or write, after which nothing of it stays.
Result<int> SCSJ(papers::PapersContext& ctx, papers::PaperPanel& panel);

// The random picks of every included kind (txsetb in table order): per kind, the first
// min(quota, m) questions of a random order of its m questions. Only the picked questions' rows
// are read (with kScratchColumns).
Result<std::vector<platform::db::Row>> RndID2(papers::PapersContext& ctx,
                                              const papers::PaperPanel& panel);

// The random picks of one kind, their ids appended to picks.
Status txflxz(papers::PapersContext& ctx, const papers::PaperPanel& panel, const std::string& kind,
              int quota, std::vector<std::int64_t>& picks);

}  // namespace tavlen::papers
