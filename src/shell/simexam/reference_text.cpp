/*
 * Joins the HTML texts shown around a question; key, explanation, stem and options go in as
 * markup, so callers pass them ready for the page.
 */
#include "shell/simexam/reference_text.h"

#include "platform/text/html_escape.h"

namespace tavlen::shell {

std::string ReferenceText(const std::string& key, const std::string& explanation,
                          const std::string& paperKey) {
    // Without a key the explanation and paper lines are dropped too.
    if (key.empty()) return "";
    std::string text = "参考答案：" + key;
    if (!explanation.empty()) text += "<br>答案解释：" + explanation;
    return text + "<br>当前试卷：" + platform::text::HtmlEscape(paperKey);
}

std::string ReferenceCaption(const std::string& key, bool autoShow) {
    if (key.empty()) return kExplanationCaption;
    return autoShow ? key : kReferenceCaption;
}

std::string AnswerBlock(int n, const std::string& fontColor, const std::string& stem,
                        const OptionTexts& options, const std::string& reference) {
    std::string block = "<font color='" + fontColor + "'>" + std::to_string(n) + "、" + stem;
    // All five letters are written, so an empty option still leaves its letter on a line.
    for (size_t i = 0; i < options.size(); ++i)
        block += std::string("<br>") + static_cast<char>('A' + i) + "、" + options[i];
    return block + "<br>" + reference + "</font>";
}

}  // namespace tavlen::shell
