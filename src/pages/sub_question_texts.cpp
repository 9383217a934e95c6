/*
 * Both builders turn the tklrzb rows of one parent question into HTML by walking the same ordered
 * query, so number (k) means the same sub-question in the stems text and in the answers text. Bank
 * text passes through the codec, and the kind class of each row decides what is printed for it.
 */
#include "pages/sub_question_texts.h"

#include <vector>

#include "common/database/databases.h"
#include "pages/bank_html.h"
#include "pages/bank_text_html.h"
#include "pages/page_parts.h"
#include "pages/question_kinds.h"

namespace tavlen::pages {
namespace {

std::vector<platform::db::Row> SubQuestionRows(platform::db::Database& bank,
                                               const std::string& questionId) {
    auto rows = bank.Query(
        "select 单多判, 题目, 选项A, 选项B, 选项C, 选项D, 选项E, 答案解释 from tklrzb "
        "where 父标识 = ? order by 标识",
        {pages::parts::IdValue(questionId)});
    // A failed query gives an empty list, so both builders then return "" just as for a question
    // without sub-questions.
    return rows ? std::move(rows).value() : std::vector<platform::db::Row>{};
}

}  // namespace

std::string BuildSubQuestionsText(platform::db::Database& bank, const common::BankTextCodec& codec,
                                  const std::string& questionId) {
    std::string out;
    int k = 0;
    for (const platform::db::Row& row : SubQuestionRows(bank, questionId)) {
        ++k;
        auto text = [&](const char* column) { return pages::DecodeBankHtml(codec, row[column]); };
        out += "<br>(" + std::to_string(k) + ")" + text("题目") + "<br>";
        const bool objective =
            common::GetKindClass(bank, row["单多判"].asText()) == pages::kinds::kObjectiveClass;
        // An objective row whose option A is NULL or decodes to nothing keeps its numbered stem
        // but gets no option lines.
        if (!objective || row["选项A"].isNull() || text("选项A").empty()) continue;
        out += "A、" + text("选项A") + "<br>B、" + text("选项B") + "<br>C、" + text("选项C") +
               "<br>D、" + text("选项D") + "<br>";
        if (!row["选项E"].isNull()) out += "E、" + text("选项E") + "<br>";
    }
    return out;
}

std::string BuildSubjectiveAnswersText(platform::db::Database& bank,
                                       const common::BankTextCodec& codec,
                                       const std::string& questionId) {
    std::string out;
    int k = 0;
    for (const platform::db::Row& row : SubQuestionRows(bank, questionId)) {
        // Counted before the kind test, so skipped rows use up a number: if only the 2nd and 4th
        // rows are subjective, the output shows (2) and (4).
        ++k;
        if (common::GetKindClass(bank, row["单多判"].asText()) != pages::kinds::kSubjectiveClass)
            continue;
        out += "<br>(" + std::to_string(k) + ")" + pages::DecodeBankHtml(codec, row["选项A"]) +
               "<br>" + pages::SanitizeBankHtml(row["答案解释"].asText());
    }
    return out;
}

}  // namespace tavlen::pages
