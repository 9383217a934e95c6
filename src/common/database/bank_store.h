#pragma once
// The reads of the question bank 题库表 (and of its sub-question table for the folder check).
// A read that fails is an error, never "no row".
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/database.h"

namespace tavlen::common {

// One question's row by its id: 题目, 题型, 选项A to 选项E, 页码, 正确项, 答案解释, 标识 and
// 单多判, read by name; nullopt when the bank has no such question.
Result<std::optional<platform::db::Row>> ReadBankQuestion(platform::db::Database& bank,
                                                          const platform::db::Value& id);
// The same row of the question with that id and subject (题型).
Result<std::optional<platform::db::Row>> ReadBankQuestionOfSubject(
    platform::db::Database& bank, const platform::db::Value& id,
    const platform::db::Value& subject);

// Every distinct subject, ascending; a NULL subject reads "".
Result<std::vector<std::string>> ReadSubjects(platform::db::Database& bank);
// Every distinct subject that is neither NULL nor "", descending.
Result<std::vector<std::string>> ReadNamedSubjectsDescending(platform::db::Database& bank);
// Every distinct subject other than except (and not NULL), descending.
Result<std::vector<std::string>> ReadSubjectsExceptDescending(platform::db::Database& bank,
                                                              const std::string& except);
// The subject itself when the bank has a question of it; nothing otherwise.
Result<std::vector<std::string>> ReadSubjectIfPresent(platform::db::Database& bank,
                                                      const std::string& subject);
// The distinct categories (类别) of a subject, ascending; a NULL category reads "".
Result<std::vector<std::string>> ReadSubjectCategories(platform::db::Database& bank,
                                                       const std::string& subject);
// The chapters (章节) of a category of a subject, one per chapter number (zjid), by number.
Result<std::vector<std::string>> ReadChapters(platform::db::Database& bank,
                                              const std::string& category,
                                              const std::string& subject);
// The number of questions of a chapter.
Result<std::int64_t> CountChapterQuestions(platform::db::Database& bank,
                                           const std::string& category, const std::string& subject,
                                           const std::string& chapter);

// The two tables that hold enciphered texts.
enum class BankTable { Questions, SubQuestions };
// Every row of the table by id, with its stored texts and tag: 标识, 题型, 章节, 类别, 标签,
// 题目, 选项A to 选项E, read by name.
Result<std::vector<platform::db::Row>> ReadStoredTexts(platform::db::Database& bank,
                                                       BankTable table);
// The number of questions (n) per subject (题型) and kind (单多判), in that order.
Result<std::vector<platform::db::Row>> CountQuestionsByKind(platform::db::Database& bank);

}  // namespace tavlen::common
