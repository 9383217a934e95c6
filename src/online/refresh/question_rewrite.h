#pragma once
// The content reply of a question script and the rewrite of the stored question from it. The
// bank file is attached to the work connection, so a question's bank row, its tag and the
// running paper's copies are written in one transaction: all of them or none.
#include <cstdint>
#include <optional>
#include <string>

#include "common/codec/bank_text.h"
#include "common/database/databases.h"
#include "common/settings/edition_profile.h"
#include "online/server_script/server_text_reply.h"
#include "platform/result.h"

namespace tavlen::online {

// The fields of a content reply (all plain text).
struct QuestionContent {
    std::string subject;               // 1 题型
    std::string stem;                  // 2 题目
    std::string options[5];            // 3..7 选项A..选项E
    std::string key;                   // 8 正确项
    std::string explanation;           // 9 答案解释
    std::string kind;                  // 10 单多判
    std::string subId;                 // 11 the sub-question's id (its tag key)
    std::optional<std::int64_t> page;  // 12 页码
    std::string chapter;               // 13 章节
    std::string enteredOn;             // 14 输入日期
    std::optional<std::int64_t> zjid;  // 15
    std::string category;              // 19 类别
    std::string kind2;                 // 21 题型2
};

// An error for a reply of fewer than 22 fields.
Result<QuestionContent> ParseQuestionContent(const ServerTextReply& reply);

// Rewrites 题库表 row id from the content (texts enciphered, tag keyed by id), then the 测试表
// and 输入表 rows of the paper with that id: 测试表 gets the texts, kind, key, explanation,
// page and tag; 输入表 the texts, kind and tag (its 正确项 is the candidate's answer).
Status RewriteBankQuestion(common::Databases& dbs, const common::EditionProfile& edition,
                           const common::BankTextCodec& codec, const QuestionContent& q,
                           std::int64_t id, const std::string& paperKey);

// Rewrites tklrzb row subId from the content, its tag keyed by subId.
Status RewriteSubQuestion(common::Databases& dbs, const common::EditionProfile& edition,
                          const common::BankTextCodec& codec, const QuestionContent& q,
                          std::int64_t subId);

}  // namespace tavlen::online
