#pragma once
// Criteria papers: papers of the questions the candidate starred, marked essential or answered
// wrongly, found by a keyword, and the wrong-question redo paper. The card's marks are first
// copied into the bank's working columns (星级, 精华, 错次, 对次) of the subject, then the bank is
// searched; every composition is all-or-nothing.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/codec/bank_text.h"
#include "papers/paper_panel.h"
#include "papers/papers_context.h"
#include "platform/result.h"

namespace tavlen::papers {

// A wrong-count condition: one of ">", ">=", "<", "<=", "=", "<>" and a whole number.
struct CountCondition {
    std::string op;
    std::int64_t count = 0;
    std::string Text() const { return op + std::to_string(count); }
};

// Parses a typed condition ("" is ">=1"); nullopt for anything else ("2", ">", ">x", "=>1").
std::optional<CountCondition> ParseCountCondition(std::string_view text);

// The practice states of Combstfl.
inline constexpr std::array<std::string_view, 6> kPracticeStates = {
    "尚未掌握", "重点掌握", "已经掌握", "从未做过", "已经标记", "已经批注"};

// The keyword hit list holds at most this many questions.
inline constexpr size_t kMaxKeywordHits = 10000;

// Copies the card's marks of the subject into the bank's working columns: "xj" the stars, "jh"
// the essential marks (both clear 星级 and 精华 first), "cc" the wrong counts (clears 错次 and
// 对次 first). Marks of another card never stay.
Status XjjhUpdate(papers::PapersContext& ctx, const std::string& mark, const std::string& subject);

// "按试题星级组卷": asks for a star level 1..5.
void XPButton9_Click(papers::PapersContext& ctx, papers::PaperPanel& panel);
// "按精华试题组卷".
void XPButton11_Click(papers::PapersContext& ctx, papers::PaperPanel& panel);
// "按答错次数组卷": asks for a wrong-count condition.
void XPButton14_Click(papers::PapersContext& ctx, papers::PaperPanel& panel);
// "生成所选科目全部错题试卷".
void XPButton2_Click(papers::PapersContext& ctx, papers::PaperPanel& panel);
// "按照输入的知识点生成试卷": asks for a keyword and takes every question of the subject whose
// deciphered stem holds it (plain, case-sensitive search), at most kMaxKeywordHits.
void XPButton8_Click(papers::PapersContext& ctx, papers::PaperPanel& panel,
                     const common::BankTextCodec& codec);

// "按做题情况生成分类试卷": chooser (frmxfsj) writes the practice state into the panel; the
// paper of the card's questions in that state: marked, noted, of a mastery class, or never
// attempted (at most ts per included kind, in bank order).
void cmdscflsj_Click(papers::PapersContext& ctx, papers::PaperPanel& panel,
                     const std::function<void(papers::PaperPanel&)>& frmxfsj);

// "按科目各章节分别生成试卷": after "确认生成所有章节试卷吗？", one chapter paper for every
// chapter of the subject (Sczjsj), then "所有章节试卷已生成完毕！".
void XPbutton1_Click(papers::PapersContext& ctx, papers::PaperPanel& panel);
// The chapter paper of the first chosen chapter: every question of the chapter's included kinds,
// in a random order within each kind. Returns its number of questions.
Result<int> zjsj(papers::PapersContext& ctx, papers::PaperPanel& panel);

// The redo paper "错题试卷_(错题试卷)<subject>0" of the redo dialog: the questions of the
// subject answered wrongly at least once whose category is one of `categories`. Sets
// ComposedPaperKey when the paper holds questions; leaves it as it was otherwise.
void CmdCtcz(papers::PapersContext& ctx, papers::PaperPanel& panel, const std::string& subject,
             const std::vector<std::string>& categories);

}  // namespace tavlen::papers
