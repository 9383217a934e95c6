#pragma once
// The local database files of the program folder's dll/ folder, their opening, the paper-structure
// table txsetb and the small lookups on the question bank.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "common/database/background_check.h"
#include "common/database/bank_memo.h"
#include "common/settings/edition_profile.h"
#include "platform/db/database.h"
#include "platform/log/log.h"
#include "platform/result.h"
#include "platform/ui/app_control.h"
#include "platform/ui/prompt.h"

namespace tavlen::common {

// The open handles. Destroying (or replacing) them closes the work file first, then the bank file.
struct Databases {
    Databases(platform::db::Database work, platform::db::Database bank, platform::db::Database info,
              std::optional<platform::db::Database> legacy);
    Databases(Databases&&) = default;
    Databases& operator=(Databases&&) = default;
    ~Databases();

    platform::db::Database work;  // dll/win32xxb.dat: papers, answers, records, options
    platform::db::Database bank;  // dll/win32tk.dat: the question bank
    platform::db::Database info;  // dll/win32xg.dat: information pages (no password)
    std::optional<platform::db::Database> legacy;  // dll/win32xx.dat: older history, when present
    BankMemo bankMemo;  // what was read from the bank, while it stays unchanged
};

inline constexpr const char* kWorkFile = "dll/win32xxb.dat";
inline constexpr const char* kBankFile = "dll/win32tk.dat";
inline constexpr const char* kInfoFile = "dll/win32xg.dat";
inline constexpr const char* kLegacyFile = "dll/win32xx.dat";

inline constexpr const char* kMissingWorkMessage =
    "数据检查错误！请检查是否重复打开考试软件或重装考试软件！";
inline constexpr const char* kMissingBankMessage =
    "数据检查错误！请检查是否重复打开考试软件或重装考试软件即可恢复！";
// Shown for a file that exists but cannot be opened (wrong password, damaged, locked).
std::string UnusableFileMessage(const std::string& relativeFile);

// Opens the work, bank and information files (and the legacy file when present), creates and
// seeds txsetb. The work and information files must pass a quick integrity check, the bank
// file must be as long as its pages. A required file that is
// missing, damaged or cannot be opened shows its message (naming the file; the reason goes to
// the log), ends the program through appControl and gives nullopt. A legacy file that cannot
// be opened is skipped.
std::optional<Databases> OpenDatabases(const std::string& appPath, const EditionProfile& edition,
                                       platform::ui::Prompt& prompt, platform::log::Log& log,
                                       platform::ui::AppControl& appControl);

// Starts the full integrity check of the bank file beside the program: it reads every page,
// which takes longer than the start may wait.
std::unique_ptr<BackgroundCheck> StartBankCheck(const std::string& appPath,
                                                const EditionProfile& edition);

// Looks at the bank check: once it has found damage, shows the bank's message (naming the
// file; the reason goes to the log) and ends the program through appControl. True once the
// check has finished.
bool TakeBankCheck(BackgroundCheck& check, platform::ui::Prompt& prompt, platform::log::Log& log,
                   platform::ui::AppControl& appControl);

// True when the work file holds a table of exactly that name (case-sensitive); the engine's own
// tables (and names beginning with "MSys") are never reported.
bool TableExists(platform::db::Database& work, const std::string& name);

// Commits of the work file keep their journal file and end by clearing its header and syncing
// it: a commit has reached the disk when it returns (the removal of a deleted journal is not
// synced), and no journal file is created and removed for every answer.
Status KeepJournal(platform::db::Database& work);

// Creates txsetb when the work file lacks it.
Status EnsureKindSettingsTable(platform::db::Database& work);

// Adds a txsetb row (ts "50", tf "1", txfz "1") for every kind of tklrtxb that has questions in
// 题库表 and no row yet. Existing rows are never changed.
Status SeedKindSettings(platform::db::Database& work, platform::db::Database& bank);

// Lookups on the bank. A query that fails gives the same answer as an empty result.

// 题大类 of the kind ("客观题"/"主观题"); "" when tklrtxb does not list it. With several rows of
// that kind the last one (in table order) counts.
std::string GetKindClass(platform::db::Database& bank, const std::string& kind);

// 序列 of the kind; 0 when tklrtxb does not list it; nullopt, without a query, when the kind is
// blank; an error when tklrtxb cannot be read.
Result<std::optional<int>> GetKindOrder(platform::db::Database& bank, const std::string& kind);

// Number of sub-questions (tklrzb rows) of the question.
std::int64_t CountSubQuestions(platform::db::Database& bank, std::int64_t questionId);

// GetKindClass of the kind of the question's first sub-question (smallest 标识); nullopt when the
// question has no sub-questions.
std::optional<std::string> GetFirstSubQuestionClass(platform::db::Database& bank,
                                                    std::int64_t questionId);

}  // namespace tavlen::common
