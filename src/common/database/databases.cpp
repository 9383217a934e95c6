#include "common/database/databases.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <future>
#include <utility>

#include "common/database/schema.h"
#include "common/util/text_chars.h"
#include "platform/whole_number.h"

namespace tavlen::common {

Databases::Databases(platform::db::Database work, platform::db::Database bank,
                     platform::db::Database info, std::optional<platform::db::Database> legacy)
    : work(std::move(work)),
      bank(std::move(bank)),
      info(std::move(info)),
      legacy(std::move(legacy)) {}

Databases::~Databases() {
    // Work file first, then the bank file; a moved-from handle closes nothing.
    { platform::db::Database closing = std::move(work); }
    { platform::db::Database closing = std::move(bank); }
}

namespace {

// The tables the work file must hold for papers, answer sheets and results to be written.
constexpr const char* kRequiredWorkTables[] = {"测试表", "输入表", "zwb"};
// The bank tables the opening itself reads (seeding txsetb).
constexpr const char* kRequiredBankTables[] = {"题库表", "tklrtxb"};

bool FileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// Shows the message and ends the program; the opening then gives nullopt.
std::nullopt_t Stop(platform::ui::Prompt& prompt, platform::ui::AppControl& appControl,
                    const std::string& message) {
    prompt.Message(message);
    appControl.EndProgram();
    return std::nullopt;
}

// The file's rollback journal holds a transaction not yet finished (a kill during a write): the
// next connection rolls it back. A persisted journal that is done has its header zeroed.
bool HasHotJournal(const std::string& path) {
    static constexpr std::array<unsigned char, 8> kJournalMagic = {0xd9, 0xd5, 0x05, 0xf9,
                                                                   0x20, 0xa1, 0x63, 0xd7};
    std::ifstream in(path + "-journal", std::ios::binary);
    std::array<char, 8> head{};
    if (!in.read(head.data(), head.size())) return false;
    return std::equal(head.begin(), head.end(), kJournalMagic.begin(),
                      [](char a, unsigned char b) { return static_cast<unsigned char>(a) == b; });
}

// Super-journals of the work file's transactions over both files: none is needed once neither
// journal is hot (the persisted journals keep naming them, so nothing else removes them).
void RemoveSuperJournals(const std::string& workPath, const std::string& bankPath,
                         platform::log::Log& log) {
    if (HasHotJournal(workPath) || HasHotJournal(bankPath)) return;
    const std::filesystem::path work(workPath);
    const std::string prefix = work.filename().string() + "-mj";
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(work.parent_path(), ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) != 0 || !entry.is_regular_file(ec)) continue;
        std::error_code removed;
        if (!std::filesystem::remove(entry.path(), removed))
            log.Write("cannot remove " + name, removed.message());
    }
}

}  // namespace

std::string UnusableFileMessage(const std::string& relativeFile) {
    return "数据检查错误！无法打开数据文件" + relativeFile +
           "，请检查是否重复打开考试软件或重装考试软件！";
}

std::optional<Databases> OpenDatabases(const std::string& appPath, const EditionProfile& edition,
                                       platform::ui::Prompt& prompt, platform::log::Log& log,
                                       platform::ui::AppControl& appControl) {
    const auto full = [&](const char* relative) { return appPath + "/" + relative; };
    // The file's message for the user, the reason to the log.
    const auto unusable = [&](const char* relative, const std::string& detail) {
        log.Write(std::string("cannot use ") + relative, detail);
        return Stop(prompt, appControl, UnusableFileMessage(relative));
    };

    // Keying a file derives its key, which takes a noticeable moment: the bank's is derived
    // beside the work file's opening and check. Its result is looked at in the usual order.
    // After a kill during a write over both files, two connections would roll back the same
    // transaction at once: then the files open one after the other.
    const bool recovering = HasHotJournal(full(kWorkFile)) || HasHotJournal(full(kBankFile));
    if (recovering) log.Write("opening after an unfinished write", "files opened in order");
    auto bankOpening = std::async(recovering ? std::launch::deferred : std::launch::async,
                                  [path = full(kBankFile), key = edition.BankDatabasePassword] {
                                      return platform::db::Database::Open(path, key);
                                  });

    if (!FileExists(full(kWorkFile))) return Stop(prompt, appControl, kMissingWorkMessage);
    auto work = platform::db::Database::Open(full(kWorkFile), edition.WorkDatabasePassword);
    if (!work) return unusable(kWorkFile, work.error());
    // A damaged work file would lose answers without a word: refuse it like an unusable one.
    if (Status checked = work->QuickCheck(); !checked) return unusable(kWorkFile, checked.error());
    for (const char* table : kRequiredWorkTables) {
        if (!TableExists(*work, table))
            return unusable(kWorkFile, std::string("missing table ") + table);
    }
    if (Status kept = KeepJournal(*work); !kept) return unusable(kWorkFile, kept.error());
    if (Status indexed = work->Exec(schema::AddedWorkIndexesDdl()); !indexed)
        return unusable(kWorkFile, indexed.error());

    if (!FileExists(full(kBankFile))) return Stop(prompt, appControl, kMissingBankMessage);
    auto bank = bankOpening.get();
    if (!bank) return unusable(kBankFile, bank.error());
    // A bank cut short is found here; damage inside it by the check that runs beside the program
    // (StartBankCheck).
    if (Status whole = bank->CheckLength(); !whole) return unusable(kBankFile, whole.error());
    for (const char* table : kRequiredBankTables) {
        if (!bank->TableExists(table))
            return unusable(kBankFile, std::string("missing table ") + table);
    }

    RemoveSuperJournals(full(kWorkFile), full(kBankFile), log);

    // A bank of an earlier release gets the indexes the composers and the progress report read
    // from (once; a bank that cannot be written is read without them, only slower).
    if (Status indexed = bank->Exec(schema::AddedBankIndexesDdl()); !indexed)
        log.Write("bank indexes", indexed.error());

    // The bank's page cache holds its index pages once read, so that the paper tree, the
    // composers' picks, the progress report and the overview walk memory, not the file (each
    // page read from the file is deciphered again). Its size is a trade of memory for speed,
    // measured on a bank of 200,000 questions (bench_scale): with 16 MB the indexes no longer
    // fit and a smart paper takes 184 ms, the overview 153 ms; with 64 MB they take 59 ms and
    // 41 ms, for about 55 MB more at the peak. The cache fills only as pages are read: a bank of
    // 5,000 questions uses a few MB whatever the size.
    if (Status cached = bank->Exec("PRAGMA cache_size = -65536"); !cached)
        log.Write("bank cache size", cached.error());

    if (!FileExists(full(kInfoFile))) return Stop(prompt, appControl, kMissingBankMessage);
    auto info = platform::db::Database::Open(full(kInfoFile), "");
    if (!info) return unusable(kInfoFile, info.error());
    // Small enough to read through at once.
    Status infoChecked = info->CheckLength();
    if (infoChecked) infoChecked = info->QuickCheck();
    if (!infoChecked) return unusable(kInfoFile, infoChecked.error());

    std::optional<platform::db::Database> legacy;
    if (FileExists(full(kLegacyFile))) {
        auto opened = platform::db::Database::Open(full(kLegacyFile), edition.BankDatabasePassword);
        if (opened) legacy.emplace(std::move(opened).value());
    }

    Status seeded = EnsureKindSettingsTable(*work);
    if (seeded) seeded = SeedKindSettings(*work, *bank);
    if (!seeded) return unusable(kWorkFile, seeded.error());

    return Databases(std::move(work).value(), std::move(bank).value(), std::move(info).value(),
                     std::move(legacy));
}

std::unique_ptr<BackgroundCheck> StartBankCheck(const std::string& appPath,
                                                const EditionProfile& edition) {
    return std::make_unique<BackgroundCheck>(appPath + "/" + kBankFile,
                                             edition.BankDatabasePassword);
}

bool TakeBankCheck(BackgroundCheck& check, platform::ui::Prompt& prompt, platform::log::Log& log,
                   platform::ui::AppControl& appControl) {
    const std::optional<Status> checked = check.Poll();
    if (!checked) return false;
    if (!*checked) {
        log.Write(std::string("cannot use ") + kBankFile, checked->error());
        Stop(prompt, appControl, UnusableFileMessage(kBankFile));
    }
    return true;
}

bool TableExists(platform::db::Database& work, const std::string& name) {
    if (name.rfind("MSys", 0) == 0) return false;
    return work.TableExists(name);
}

Status KeepJournal(platform::db::Database& work) {
    auto mode = work.QueryValue("PRAGMA journal_mode = PERSIST");
    if (!mode) return Error{mode.error()};
    if (!*mode || (*mode)->asText() != "persist")
        return Error{"cannot keep the journal of " + work.path()};
    return Ok();
}

Status EnsureKindSettingsTable(platform::db::Database& work) {
    if (TableExists(work, "txsetb")) return {};
    return work.Exec(schema::KindSettingsDdl());
}

Status SeedKindSettings(platform::db::Database& work, platform::db::Database& bank) {
    auto kinds = bank.Query("SELECT ID, 题型 FROM tklrtxb ORDER BY ID, rowid");
    if (!kinds) return Error{kinds.error()};
    return platform::db::Transact(work, [&](platform::db::Database& d) -> Status {
        for (const platform::db::Row& kind : *kinds) {
            const platform::db::Value& id = kind["ID"];
            const platform::db::Value& name = kind["题型"];
            auto existing = d.Query("SELECT count(*) FROM txsetb WHERE tx = ?", {name});
            TRY(existing);
            if (!existing->empty() && (*existing)[0][0].asInt() > 0) continue;
            // Whether the kind has a question at all: one index seek, not a count of them.
            auto questions =
                bank.Query("SELECT EXISTS (SELECT 1 FROM 题库表 WHERE 单多判 = ?)", {name});
            TRY(questions);
            if (questions->empty() || (*questions)[0][0].asInt() == 0) continue;
            TRY(d.Execute("INSERT INTO txsetb (id, tx, ts, tf, txfz) VALUES (?, ?, '50', '1', '1')",
                          {id, name}));
        }
        return Ok();
    });
}

std::string GetKindClass(platform::db::Database& bank, const std::string& kind) {
    auto v = bank.QueryValue(
        "SELECT 题大类 FROM tklrtxb WHERE 题型 = ? ORDER BY rowid DESC LIMIT 1", {kind});
    // An unreadable kind row reads as an unknown kind: the question is shown plainly.
    return v && *v ? (*v)->asText() : "";
}

Result<std::optional<int>> GetKindOrder(platform::db::Database& bank, const std::string& kind) {
    if (textchars::TrimBlanks(kind).empty()) return std::optional<int>();
    auto v = bank.QueryValue("SELECT 序列 FROM tklrtxb WHERE 题型 = ? ORDER BY rowid DESC LIMIT 1",
                             {kind});
    if (!v) return Error{v.error()};
    return std::optional<int>(*v ? ClampInteger<int>((*v)->asInt()) : 0);
}

std::int64_t CountSubQuestions(platform::db::Database& bank, std::int64_t questionId) {
    auto v = bank.QueryValue("SELECT count(*) FROM tklrzb WHERE 父标识 = ?", {questionId});
    return v && *v ? (*v)->asInt() : 0;
}

std::optional<std::string> GetFirstSubQuestionClass(platform::db::Database& bank,
                                                    std::int64_t questionId) {
    auto rows = bank.Query("SELECT 单多判 FROM tklrzb WHERE 父标识 = ? ORDER BY 标识 LIMIT 1",
                           {questionId});
    if (!rows || rows->empty()) return std::nullopt;
    return GetKindClass(bank, (*rows)[0]["单多判"].asText());
}

}  // namespace tavlen::common
