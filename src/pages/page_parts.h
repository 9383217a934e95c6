#pragma once
// Small pieces shared by the question-page renderers.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "pages/page_look.h"
#include "platform/db/value.h"

namespace tavlen::pages::parts {

inline constexpr char kLetters[] = {'A', 'B', 'C', 'D', 'E'};

// A whole decimal number, nothing else; nullopt otherwise.
std::optional<std::int64_t> ToInt(std::string_view text);
// A question id as the bank compares it: a number when the text is one.
platform::db::Value IdValue(const std::string& id);
// "T" reads as "A" and "F" as "B".
std::string JudgeLetters(std::string key);
// The explanation with its textbook page ("   教材页码：第 <page> 页" for a page other than 0),
// through the allow-list; empty when the explanation is NULL.
std::string ExplanationText(const platform::db::Value& explanation,
                            const platform::db::Value& page);
// The onclick statement that sends a page command: location.href='happ://<command>';
std::string Send(const std::string& command);
// An input's type attribute value; "''" for the empty type.
std::string InputTypeAttr(const std::string& type);
// The style of a typed-answer box: wide, and high enough to write a few paragraphs in.
inline constexpr std::string_view kAnswerBoxStyle =
    "style='OVERFLOW-Y:auto; WIDTH:90%; HEIGHT:16em; background-color:white'";
// A quoted picture address of the program folder.
std::string Picture(const PageLook& look, const std::string& relative);
// A fold-out pair: the shown member with its "show" picture and the hidden member holding the
// "hide" picture and the cell; both links toggle both members.
std::string FoldOutPair(const PageLook& look, const std::string& shownId,
                        const std::string& hiddenId, const std::string& showPicture,
                        const std::string& hidePicture, const std::string& innerTableBorder,
                        const std::string& cell);

}  // namespace tavlen::pages::parts
