/*
 * Opens the SQLite file, creates its tables and fills them while there are no accounts. The bank
 * sources are loaded first and the seed files after them, so a seed row of a bank table replaces
 * the loaded row of the same id. LoadSeedTable turns one tab-separated file into INSERT
 * statements, taking the columns from its header line. The whole load runs in one transaction, and
 * only a complete one is committed.
 */
#include "standin_store.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <vector>

#include "common/codec/jmjm.h"
#include "common/util/file_text.h"
#include "server_bank.h"

namespace tavlen::standin {
namespace {

// Run at every opening. IF NOT EXISTS leaves a present table as it is, so a column added here does
// not reach a database file made earlier. Seed headers must use these column names, apart from the
// password column of userb.
constexpr const char* kSchema = R"SQL(
CREATE TABLE IF NOT EXISTS userb (
  账号 TEXT PRIMARY KEY, 登录密码 TEXT, 考试名称 TEXT, 离线日期 TEXT, 注册日期 TEXT,
  登录次数 INTEGER);
CREATE TABLE IF NOT EXISTS regusertime (
  ID TEXT, zcxlh TEXT, kssj TEXT, jssj TEXT, bcys INTEGER, km TEXT, xxnr TEXT, xxkh TEXT);
CREATE TABLE IF NOT EXISTS stgjb (
  rq TEXT, da TEXT, id INTEGER PRIMARY KEY, bs TEXT, km TEXT, xlh TEXT, kh TEXT);
CREATE TABLE IF NOT EXISTS xjjhb (
  bs TEXT, xj TEXT, jh TEXT, cc INTEGER, dc INTEGER, km TEXT, biaoji TEXT, fl TEXT, bj TEXT,
  ksda TEXT, xlh TEXT, kh TEXT);
CREATE TABLE IF NOT EXISTS notices (ksmc TEXT, rq TEXT, title TEXT, body TEXT);
CREATE TABLE IF NOT EXISTS tkb7 (
  标识 INTEGER PRIMARY KEY, ksmc TEXT, 题号 INTEGER, 题型 TEXT, 题目 TEXT, 选项A TEXT,
  选项B TEXT, 选项C TEXT, 选项D TEXT, 选项E TEXT, 正确项 TEXT, 答案解释 TEXT, 单多判 TEXT,
  页码 TEXT, 章节 TEXT, 输入日期 TEXT, zjid TEXT, 类别 TEXT, 子类 TEXT, 题型2 TEXT);
CREATE TABLE IF NOT EXISTS tklrzb (
  标识 INTEGER PRIMARY KEY, 父标识 INTEGER, ksmc TEXT, 题号 INTEGER, 题型 TEXT, 题目 TEXT, 选项A TEXT,
  选项B TEXT, 选项C TEXT, 选项D TEXT, 选项E TEXT, 正确项 TEXT, 答案解释 TEXT, 单多判 TEXT,
  页码 TEXT, 章节 TEXT, 输入日期 TEXT, zjid TEXT, 类别 TEXT, 子类 TEXT, 题型2 TEXT);
CREATE TABLE IF NOT EXISTS ytb (
  标识 INTEGER PRIMARY KEY, ksmc TEXT, 题号 INTEGER, 题型 TEXT, 题目 TEXT, 选项A TEXT,
  选项B TEXT, 选项C TEXT, 选项D TEXT, 选项E TEXT, 正确项 TEXT, 答案解释 TEXT, 单多判 TEXT,
  页码 TEXT, 章节 TEXT, 输入日期 TEXT, zjid TEXT, 类别 TEXT, 子类 TEXT, 题型2 TEXT);
CREATE TABLE IF NOT EXISTS feedback (
  th TEXT, tx TEXT, tm TEXT, xxa TEXT, xxb TEXT, xxc TEXT, xxd TEXT, xxe TEXT, zqx TEXT,
  zj TEXT, dajs TEXT, ddp TEXT, bs TEXT, ym TEXT, yx TEXT, ksxm TEXT, fknr TEXT, fkrq TEXT,
  zcxlh TEXT, ksda TEXT, ssks TEXT);
)SQL";

// Keeps empty cells, also at the end: "a", two tabs and "b" give three cells, and a trailing tab
// adds an empty one. The cell count can therefore be compared with the header's.
std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> cells;
    size_t from = 0;
    while (true) {
        const size_t at = line.find('\t', from);
        cells.push_back(line.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) return cells;
        from = at + 1;
    }
}

// The search goes on behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty: it would be found at every position and
// the loop would not end.
std::string ReplaceAll(std::string text, const std::string& what, const std::string& with) {
    for (size_t at = text.find(what); at != std::string::npos;
         at = text.find(what, at + with.size())) {
        text.replace(at, what.size(), with);
    }
    return text;
}

// Guards the header names that are joined unquoted into the INSERT. Bytes from 0x80 up are allowed
// because many columns have Chinese names in UTF-8.
bool IsIdentifier(const std::string& name) {
    if (name.empty()) return false;
    for (unsigned char c : name) {
        if (!(c >= 0x80 || std::isalnum(c) || c == '_')) return false;
    }
    return true;
}

// Loads one seed table; a missing file is no error.
Status LoadSeedTable(platform::db::Database& db, const std::filesystem::path& file,
                     const std::string& table, const common::EditionProfile& edition) {
    if (!std::filesystem::exists(file)) return Status::Ok();
    auto content = common::ReadFileBytes(file.string());
    if (!content) return Error{content.error()};
    std::vector<std::string> lines;
    size_t from = 0;
    while (from < content->size()) {
        size_t at = content->find('\n', from);
        // The last line may lack a line break; it then ends at the end of the content.
        if (at == std::string::npos) at = content->size();
        std::string line = content->substr(from, at - from);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Empty lines and "#" lines are left out, so the first line kept is the header. A data row
        // whose first cell starts with "#" is skipped too.
        if (!line.empty() && line.front() != '#') lines.push_back(line);
        from = at + 1;
    }
    if (lines.empty()) return Status::Ok();
    std::vector<std::string> columns = SplitTabs(lines[0]);
    const common::jmjm codec(edition.CodecShift);
    std::vector<size_t> passwordColumn;
    for (size_t i = 0; i < columns.size(); ++i) {
        // The seed's column of plain passwords is renamed to the table's column, and its position
        // is kept so that its cells are encoded below.
        if (table == "userb" && columns[i] == "密码") {
            columns[i] = "登录密码";
            passwordColumn.push_back(i);
        }
        if (!IsIdentifier(columns[i])) return Error{file.string() + ": bad column name"};
    }
    // Rows of the bank tables replace the mirrored demo bank's rows of the same id.
    const bool bankTable = table == "tkb7" || table == "tklrzb" || table == "ytb";
    // The other tables take a plain INSERT, so an account listed twice in userb breaks the primary
    // key and fails the load.
    std::string sql = (bankTable ? "INSERT OR REPLACE INTO " : "INSERT INTO ") + table + " (";
    // The columns rq and title of notices give "INSERT INTO notices (rq,title) VALUES (?,?)".
    for (size_t i = 0; i < columns.size(); ++i) sql += (i ? "," : "") + columns[i];
    sql += ") VALUES (";
    for (size_t i = 0; i < columns.size(); ++i) sql += i ? ",?" : "?";
    sql += ")";
    for (size_t n = 1; n < lines.size(); ++n) {
        std::vector<std::string> cells = SplitTabs(lines[n]);
        // A short or long row is refused, since its cells could not be matched to the columns.
        if (cells.size() != columns.size()) {
            return Error{file.string() + ": line " + std::to_string(n + 1) +
                         " has the wrong number of cells"};
        }
        platform::db::Params params;
        for (size_t i = 0; i < cells.size(); ++i) {
            // The order matters: placeholders and "\n" are resolved in the plain text and the
            // password is encoded last, so no replacement can touch the encoded form.
            std::string v = ReplaceAll(cells[i], "{ExamFullName}", edition.ExamFullName);
            v = ReplaceAll(v, "{ExamCategory}", edition.ExamCategory);
            v = ReplaceAll(v, "\\n", "\n");
            if (std::find(passwordColumn.begin(), passwordColumn.end(), i) !=
                passwordColumn.end()) {
                v = codec.JmEn(v);
            }
            params.emplace_back(std::move(v));
        }
        if (auto r = db.Execute(sql, params); !r) return Error{file.string() + ": " + r.error()};
    }
    return Status::Ok();
}

}  // namespace

Result<StandinStore> StandinStore::Open(const std::string& path, const std::string& seedDir,
                                        const std::string& bankDir,
                                        const common::EditionProfile& edition) {
    auto db = platform::db::Database::Open(path, "", {.create = true});
    if (!db) return Error{db.error()};
    if (Status s = db->Exec(kSchema); !s) return Error{s.error()};
    auto accounts = db->QueryValue("SELECT count(*) FROM userb");
    if (!accounts) return Error{accounts.error()};
    // Accounts serve as the sign that the file is already filled, so a later opening keeps what
    // has been stored since and does not read the seeds again.
    if (*accounts && (*accounts)->asInt() == 0) {
        // userb is the first seed table loaded. Without the transaction, an error in a later one
        // would leave accounts behind, and the next opening would skip the rest of the load.
        platform::db::Transaction tx(*db);
        if (!bankDir.empty()) {
            if (Status s = LoadServerBank(*db, bankDir, edition); !s) return Error{s.error()};
        }
        // The names are both the table and the file name, "notices" being read from notices.tsv. A
        // table not listed here gets no seed even when its file is in the folder.
        for (const char* table : {"userb", "regusertime", "notices", "tkb7", "tklrzb", "ytb"}) {
            if (seedDir.empty()) break;
            const auto file = std::filesystem::path(seedDir) / (std::string(table) + ".tsv");
            if (Status s = LoadSeedTable(*db, file, table, edition); !s) return Error{s.error()};
        }
        if (Status s = tx.Commit(); !s) return Error{s.error()};
    }
    // Only the database moves along; the store gets a mutex of its own. A Lock refers to both
    // members, so the store must not be moved while one is held.
    return StandinStore(std::move(*db));
}

}  // namespace tavlen::standin
