#pragma once
// The texts of the simulated exam around a question: the reference text (key, explanation,
// textbook page and paper), the caption of "参考答案", and the question's answer block that
// the feedback dialog shows.
#include <string>

#include "shell/simexam/answer_controls.h"

namespace tavlen::shell {

inline constexpr const char* kReferenceCaption = "参考答案";
inline constexpr const char* kExplanationCaption = "答案解释";

// key: the bank key with T/F already turned into A/B; explanation: the explanation with its
// textbook page (pages::ExplanationText). The paper key is escaped.
std::string ReferenceText(const std::string& key, const std::string& explanation,
                          const std::string& paperKey);

// The caption of "参考答案": the key when answers show automatically, "答案解释" without a key.
std::string ReferenceCaption(const std::string& key, bool autoShow);

// AnswerBlocks(n): the question with its options and reference text in the page font colour.
std::string AnswerBlock(int n, const std::string& fontColor, const std::string& stem,
                        const OptionTexts& options, const std::string& reference);

}  // namespace tavlen::shell
