#pragma once
// The sub-questions of compound questions on the main test page (frmMain.ZiTi) and the
// explanation block after them (frmMain.Dajsxs).
#include <cstdint>
#include <functional>
#include <string>

#include "common/codec/bank_text.h"
#include "pages/display/answer_show_options.h"
#include "pages/page_look.h"
#include "platform/db/database.h"

namespace tavlen::pages {

// What the sub-question blocks are built from.
struct SubQuestionSource {
    platform::db::Database& bank;
    const common::BankTextCodec& codec;
    const PageLook& look;
    const AnswerShowOptions& options;
    std::function<std::string(int n)> sheetAnswer;  // the stored answer of question n
    // The advanced-review page's sub-questions (FrmfzA3.ZiTi): the review's commands, an empty
    // option E shown, the option labels of a B1 sub-question with the answers inline, and the
    // group's one answer box.
    bool review = false;
};

// The sub-questions of compound question n (id parentId) at position s; a given answer list
// without a comma is lengthened by twenty commas in place.
std::string ZiTi(const SubQuestionSource& source, std::int64_t parentId,
                 const std::string& parentKind, int n, int s, std::string& given);

// The explanation block of compound question n after sub-question i.
std::string Dajsxs(const SubQuestionSource& source, const std::string& explanations,
                   const std::string& n, int i);

}  // namespace tavlen::pages
