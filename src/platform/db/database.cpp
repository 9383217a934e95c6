/*
 * Runs SQL on one SQLite connection and turns the engine's return codes into Result and Status
 * values. Execute, Query and QueryValue take their statement from Reuse, bind the parameters, step
 * it and look at error() afterwards; when the Statement ends, a kept one returns to the cache and
 * a fresh one is finalized. A Statement borrows the connection and the cache's in-use flag, so it
 * must end before its Database does. Rollbacks are counted in the shared Connection, which Stamp
 * reads beside SQLite's own counters. Transactions are savepoints sent through Exec, where their
 * partial rollbacks are counted.
 */
#include "platform/db/database.h"

#include <sqlite3.h>

#include <atomic>
#include <cctype>
#include <filesystem>
#include <utility>

namespace tavlen::platform::db {
namespace {

// Whether a statement text is a ROLLBACK (of a transaction or to a savepoint).
bool IsRollback(std::string_view sql) {
    // Only leading blanks are skipped and only the first word is compared: for "  Rollback TO tx3"
    // start is 2 and the eight letters from there match in any case.
    const auto start = sql.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos) return false;
    constexpr std::string_view kWord = "rollback";
    if (sql.size() - start < kWord.size()) return false;
    for (std::size_t i = 0; i < kWord.size(); ++i) {
        // The cast matters because tolower is undefined for a negative char, which a UTF-8 byte
        // can be.
        if (std::tolower(static_cast<unsigned char>(sql[start + i])) != kWord[i]) return false;
    }
    return true;
}

std::string ErrorOf(sqlite3* db) {
    return db ? sqlite3_errmsg(db) : "no database";
}

}  // namespace

// ---- Row

const Value& Row::operator[](size_t i) const {
    // The result is a reference, so a position past the end needs a NULL that outlives the call.
    static const Value null;
    return i < values_.size() ? values_[i] : null;
}

// The first match wins: with two columns both named "a", this gives the left one, and the other is
// reachable by position only.
const Value& Row::operator[](std::string_view name) const {
    static const Value null;
    for (size_t i = 0; i < names_->size(); ++i) {
        if ((*names_)[i] == name) return values_[i];
    }
    return null;
}

bool Row::has(std::string_view name) const {
    for (const auto& n : *names_) {
        if (n == name) return true;
    }
    return false;
}

// ---- Statement

Statement::Statement(sqlite3* db, sqlite3_stmt* stmt, bool* inUse)
    : db_(db), stmt_(stmt), inUse_(inUse) {
    if (inUse_) *inUse_ = true;
}

Statement::Statement(Statement&& o) noexcept
    : db_(o.db_),
      stmt_(o.stmt_),
      inUse_(o.inUse_),
      error_(std::move(o.error_)),
      names_(std::move(o.names_)) {
    // With stmt_ null, Release on the moved-from object does nothing, so the statement is returned
    // or finalized once, by its new owner.
    o.stmt_ = nullptr;
    o.inUse_ = nullptr;
}

Statement& Statement::operator=(Statement&& o) noexcept {
    if (this != &o) {
        // The statement held so far must be given back before its pointers are overwritten, or its
        // in-use flag would stay set.
        Release();
        db_ = o.db_;
        stmt_ = o.stmt_;
        inUse_ = o.inUse_;
        error_ = std::move(o.error_);
        names_ = std::move(o.names_);
        o.stmt_ = nullptr;
        o.inUse_ = nullptr;
    }
    return *this;
}

Statement::~Statement() {
    Release();
}

void Statement::Release() {
    if (!stmt_) return;
    if (inUse_) {
        // A kept statement goes back reset, holding no lock and no bound value.
        sqlite3_reset(stmt_);
        // Resetting does not clear parameters; without this the next user of the same text would
        // inherit old values wherever it binds fewer.
        sqlite3_clear_bindings(stmt_);
        *inUse_ = false;
    } else {
        sqlite3_finalize(stmt_);
    }
    stmt_ = nullptr;
    inUse_ = nullptr;
}

void Statement::Bind(int index, const Value& v) {
    switch (v.type()) {
        case Value::Type::Null:
            sqlite3_bind_null(stmt_, index);
            break;
        case Value::Type::Integer:
            sqlite3_bind_int64(stmt_, index, v.asInt());
            break;
        case Value::Type::Real:
            sqlite3_bind_double(stmt_, index, v.asReal());
            break;
        case Value::Type::Text:
            // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so the Value may be
            // gone before the statement is stepped.
            sqlite3_bind_text(stmt_, index, v.bytes().data(), static_cast<int>(v.bytes().size()),
                              SQLITE_TRANSIENT);
            break;
        case Value::Type::Blob:
            // A null pointer would bind NULL: an empty blob needs a zero-length blob.
            if (v.bytes().empty()) {
                sqlite3_bind_zeroblob(stmt_, index, 0);
            } else {
                sqlite3_bind_blob(stmt_, index, v.bytes().data(),
                                  static_cast<int>(v.bytes().size()), SQLITE_TRANSIENT);
            }
            break;
    }
}

void Statement::BindAll(const Params& params) {
    // Params count from 0 and SQL parameters from 1, so params[0] fills the first "?".
    for (size_t i = 0; i < params.size(); ++i) Bind(static_cast<int>(i + 1), params[i]);
}

bool Statement::Step() {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    // A failure returns false just as the end of the rows does; only error_ tells them apart, so
    // callers check error() once their loop ends.
    if (rc != SQLITE_DONE) error_ = ErrorOf(db_);
    return false;
}

Value Statement::Column(int index) const {
    switch (sqlite3_column_type(stmt_, index)) {
        case SQLITE_NULL:
            return Value::Null();
        case SQLITE_INTEGER:
            return Value(static_cast<std::int64_t>(sqlite3_column_int64(stmt_, index)));
        case SQLITE_FLOAT:
            return Value(sqlite3_column_double(stmt_, index));
        case SQLITE_TEXT: {
            auto p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, index));
            // The length is asked for after the text: sqlite3_column_text may convert the value
            // first, and the byte count must describe the converted form. Passing the length also
            // keeps zero bytes inside the text.
            int n = sqlite3_column_bytes(stmt_, index);
            return Value(std::string(p ? p : "", n));
        }
        default: {
            // SQLite hands back a null pointer for a zero-length blob, hence the "" with length 0,
            // which still gives a blob and not NULL.
            auto p = static_cast<const char*>(sqlite3_column_blob(stmt_, index));
            int n = sqlite3_column_bytes(stmt_, index);
            return Value::Blob(std::string(p ? p : "", n));
        }
    }
}

std::int64_t Statement::ColumnInt(int index) const {
    switch (sqlite3_column_type(stmt_, index)) {
        case SQLITE_NULL:
            return 0;
        case SQLITE_INTEGER:
            return sqlite3_column_int64(stmt_, index);
        default:
            // Reals, texts and blobs take the slower way through Value so that its rules for
            // fractions, range and leading numbers hold here too.
            return Column(index).asInt();
    }
}

std::string_view Statement::ColumnText(int index, std::string& scratch) const {
    const char* p = nullptr;
    switch (sqlite3_column_type(stmt_, index)) {
        case SQLITE_NULL:
            return {};
        case SQLITE_TEXT:
            p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, index));
            break;
        case SQLITE_BLOB:
            p = static_cast<const char*>(sqlite3_column_blob(stmt_, index));
            break;
        default:
            // A number has no text in SQLite's memory to point at, so the view refers to scratch,
            // which the caller must keep alive and unchanged while using it.
            scratch = Column(index).asText();
            return scratch;
    }
    const int n = sqlite3_column_bytes(stmt_, index);
    return p ? std::string_view(p, static_cast<std::size_t>(n)) : std::string_view();
}

int Statement::ColumnCount() const {
    return sqlite3_column_count(stmt_);
}

std::string Statement::ColumnName(int index) const {
    const char* n = sqlite3_column_name(stmt_, index);
    return n ? n : "";
}

Row Statement::CurrentRow() const {
    int n = ColumnCount();
    // The names are read at the first row and then shared: a thousand rows of one result hold a
    // thousand pointers to a single list. They survive Reset, which leaves the columns as they
    // are.
    if (!names_) {
        auto names = std::make_shared<std::vector<std::string>>();
        for (int i = 0; i < n; ++i) names->push_back(ColumnName(i));
        names_ = std::move(names);
    }
    std::vector<Value> values;
    values.reserve(n);
    for (int i = 0; i < n; ++i) values.push_back(Column(i));
    return Row(names_, std::move(values));
}

void Statement::Reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    error_.clear();
}

// ---- Database

Result<Database> Database::Open(const std::string& path, const std::string& key, Options options) {
    std::error_code ec;
    // With create set this test is skipped. If readOnly is set as well, no create flag is passed
    // below, so a missing file fails in sqlite3_open_v2 instead.
    if (!options.create && !std::filesystem::exists(path, ec)) {
        return Error{"file not found: " + path};
    }
    int flags = options.readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    if (options.create && !options.readOnly) flags |= SQLITE_OPEN_CREATE;
    // A connection is used by one thread at a time (a file opened on a helper thread is handed
    // over whole), so SQLite's own lock around every call, a third of the cost of reading a
    // column, is left out.
    flags |= SQLITE_OPEN_NOMUTEX;
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
    // SQLite usually gives a handle even when opening fails, and it must be closed. Owning it from
    // here on lets every early return do that, after the error text has been read from it.
    Database db(raw, path);
    if (rc != SQLITE_OK) return Error{"cannot open " + path + ": " + ErrorOf(raw)};
    if (!key.empty()) {
        // The key has to be set before anything reads the file, so this stands ahead of the probe.
        if (sqlite3_key(raw, key.data(), static_cast<int>(key.size())) != SQLITE_OK) {
            return Error{"cannot key " + path + ": " + ErrorOf(raw)};
        }
    }
    // From here on, the probe included, a file locked by another connection is retried for up to
    // 2000 ms before the call fails as busy.
    sqlite3_busy_timeout(raw, 2000);
    // A whole transaction rolled back by the engine (an error, a ROLLBACK) is counted too.
    sqlite3_rollback_hook(
        raw, [](void* c) { ++static_cast<Connection*>(c)->undone; }, db.connection_.get());
    // SQLCipher reports a wrong key only at the first read: read now.
    if (sqlite3_exec(raw, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) !=
        SQLITE_OK) {
        return Error{"cannot read " + path + ": " + ErrorOf(raw)};
    }
    return db;
}

// The hooks stay valid across a move because the engine points at the heap objects behind
// commitHook_ and connection_, not at the Database. Stamps taken earlier also keep matching, as
// the Connection is the same one.
Database::Database(Database&& o) noexcept
    : db_(o.db_),
      path_(std::move(o.path_)),
      kept_(std::move(o.kept_)),
      commitHook_(std::move(o.commitHook_)),
      connection_(std::move(o.connection_)) {
    o.db_ = nullptr;
    o.kept_.clear();
}

Database& Database::operator=(Database&& o) noexcept {
    if (this != &o) {
        Close();
        db_ = o.db_;
        path_ = std::move(o.path_);
        kept_ = std::move(o.kept_);
        commitHook_ = std::move(o.commitHook_);
        connection_ = std::move(o.connection_);
        o.db_ = nullptr;
        o.kept_.clear();
    }
    return *this;
}

Database::~Database() {
    Close();
}

void Database::Close() {
    // Kept statements are finalized first, since sqlite3_close_v2 puts off the real close while
    // any statement is left.
    DropKept();
    // Closing can roll back an open transaction, possibly later than this call, so the engine must
    // no longer point at a counter that goes away with this object.
    if (db_) sqlite3_rollback_hook(db_, nullptr, nullptr);
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

void Database::DropKept() {
    for (auto it = kept_.begin(); it != kept_.end();) {
        if (it->second->inUse) {
            ++it;  // its Statement finalizes nothing: it stays until the next drop
            continue;
        }
        sqlite3_finalize(it->second->stmt);
        it = kept_.erase(it);
    }
}

Result<Statement> Database::Reuse(const std::string& sql) {
    // Enough for the statements that recur; text built with varying parts is dropped in bulk.
    constexpr size_t kMaxKept = 128;
    auto found = kept_.find(sql);
    if (found != kept_.end()) {
        // The kept statement is in the middle of another caller's rows, as when a loop over a
        // query runs the same text again; resetting it would restart that loop. The extra one is
        // finalized when it ends.
        if (found->second->inUse) return Prepare(sql);
        return Statement(db_, found->second->stmt, &found->second->inUse);
    }
    auto fresh = Prepare(sql);
    if (!fresh) return fresh;
    // Dropping comes after a successful prepare, so text that does not parse costs no kept
    // statement. With 128 kept and 2 of them in use, 2 remain and the new one makes 3.
    if (kept_.size() >= kMaxKept) DropKept();
    auto kept = std::make_unique<Kept>();
    // Taking the pointer out of fresh leaves its destructor nothing to finalize; the cache owns
    // the statement now.
    kept->stmt = std::exchange(fresh->stmt_, nullptr);
    // Each Kept sits in its own allocation, so the flag's address given to the Statement stays
    // good when the map grows and rehashes.
    Kept& entry = *kept_.emplace(sql, std::move(kept)).first->second;
    return Statement(db_, entry.stmt, &entry.inUse);
}

Status Database::Exec(const std::string& sql) {
    // A rollback to a savepoint undoes changes without the engine's rollback hook.
    if (IsRollback(sql) && connection_) ++connection_->undone;
    char* err = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        std::string msg = err ? err : ErrorOf(db_);
        // The message is SQLite's allocation and is copied into msg before being freed;
        // sqlite3_free accepts null.
        sqlite3_free(err);
        return Error{msg};
    }
    return {};
}

Result<Statement> Database::Prepare(const std::string& sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr) !=
        SQLITE_OK) {
        return Error{ErrorOf(db_) + " in: " + sql};
    }
    return Statement(db_, stmt);
}

Result<std::int64_t> Database::Execute(const std::string& sql, const Params& params) {
    auto st = Reuse(sql);
    if (!st) return Error{st.error()};
    st->BindAll(params);
    // Stepping to the end completes the statement; rows it may yield are discarded.
    while (st->Step()) {
    }
    if (!st->error().empty()) return Error{st->error()};
    // Read at once, because the next row change on this connection replaces the number.
    return static_cast<std::int64_t>(sqlite3_changes(db_));
}

Result<std::vector<Row>> Database::Query(const std::string& sql, const Params& params) {
    auto st = Reuse(sql);
    if (!st) return Error{st.error()};
    st->BindAll(params);
    std::vector<Row> rows;
    while (st->Step()) rows.push_back(st->CurrentRow());
    if (!st->error().empty()) return Error{st->error()};
    return rows;
}

Result<std::optional<Value>> Database::QueryValue(const std::string& sql, const Params& params) {
    auto st = Reuse(sql);
    if (!st) return Error{st.error()};
    st->BindAll(params);
    // A NULL in the first row gives an optional holding a NULL Value, while no row gives nullopt.
    // Leaving after one row is fine: the Statement's end resets it and lets go of its read lock.
    if (st->Step()) return std::optional<Value>(st->Column(0));
    if (!st->error().empty()) return Error{st->error()};
    return std::optional<Value>();
}

Result<std::vector<std::string>> Database::QueryTexts(const std::string& sql,
                                                      const Params& params) {
    auto rows = Query(sql, params);
    if (!rows) return Error{rows.error()};
    std::vector<std::string> out;
    out.reserve(rows->size());
    // A NULL column becomes "", so the list has one entry for each row.
    for (const auto& row : *rows) out.push_back(row[0].asText());
    return out;
}

bool Database::TableExists(const std::string& name) {
    if (name.rfind("sqlite_", 0) == 0) return false;
    auto v = QueryValue("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?",
                        {Value(name)});
    // A failed query also answers false, so a caller cannot tell it from a missing table.
    return v && *v && (*v)->asInt() > 0;
}

Status Database::QuickCheck() {
    auto rows = Query("PRAGMA quick_check");
    if (!rows) return Error{rows.error()};
    if (rows->empty()) return Error{"quick_check gave no answer"};
    // An intact file gives a single row "ok"; otherwise each row describes a fault and only the
    // first is passed on.
    const std::string first = (*rows)[0][0].asText();
    if (first == "ok") return Ok();
    return Error{"quick_check: " + first};
}

Status Database::CheckLength() {
    auto pageSize = QueryValue("PRAGMA page_size");
    if (!pageSize) return Error{pageSize.error()};
    auto pageCount = QueryValue("PRAGMA page_count");
    if (!pageCount) return Error{pageCount.error()};
    if (!*pageSize || !*pageCount) return Error{"no page size or count: " + path_};
    std::error_code ec;
    const auto length = std::filesystem::file_size(path_, ec);
    if (ec) return Error{"cannot measure " + path_ + ": " + ec.message()};
    // With pages of 4096 bytes and a count of 10 the file must hold exactly 40960 bytes. Both
    // factors are widened first so the product is computed in the wide type.
    const auto expected = static_cast<std::uintmax_t>((*pageSize)->asInt()) *
                          static_cast<std::uintmax_t>((*pageCount)->asInt());
    if (length != expected)
        return Error{path_ + " holds " + std::to_string(length) + " bytes, its pages " +
                     std::to_string(expected)};
    return Ok();
}

bool ContentStamp::operator==(const ContentStamp& o) const {
    // Neither pointer ordering before the other means both share one owner. A stamp of a closed
    // connection, or one never filled in, is expired and so is unequal even to itself.
    return !connection_.expired() && !connection_.owner_before(o.connection_) &&
           !o.connection_.owner_before(connection_) && dataVersion_ == o.dataVersion_ &&
           schemaVersion_ == o.schemaVersion_ && changes_ == o.changes_ && undone_ == o.undone_;
}

Result<ContentStamp> Database::Stamp() {
    if (!db_ || !connection_) return Error{"the database is closed"};
    // data_version moves with every commit of another connection or process; this
    // connection's own row changes, committed or not, are counted by total_changes, and its
    // schema changes by schema_version.
    auto version = QueryValue("PRAGMA data_version");
    if (!version) return Error{version.error()};
    auto schema = QueryValue("PRAGMA schema_version");
    if (!schema) return Error{schema.error()};
    ContentStamp stamp;
    stamp.connection_ = connection_;
    stamp.dataVersion_ = *version ? (*version)->asInt() : -1;
    stamp.schemaVersion_ = *schema ? (*schema)->asInt() : -1;
    // An insert moves this from 5 to 6 and its rollback leaves it at 6, so a stamp taken before
    // the rollback would still match without the undone count.
    stamp.changes_ = sqlite3_total_changes(db_);
    stamp.undone_ = connection_->undone;
    return stamp;
}

std::int64_t Database::LastInsertRowId() const {
    return sqlite3_last_insert_rowid(db_);
}

void Database::OnCommit(std::function<void()> hook) {
    if (!hook) {
        // The engine lets go of the pointer before the function behind it is freed.
        sqlite3_commit_hook(db_, nullptr, nullptr);
        commitHook_.reset();
        return;
    }
    // The function is called from inside the commit, so it must not run SQL on this connection.
    commitHook_ = std::make_unique<std::function<void()>>(std::move(hook));
    sqlite3_commit_hook(
        db_,
        [](void* f) {
            (*static_cast<std::function<void()>*>(f))();
            return 0;  // go on committing
        },
        commitHook_.get());
}

// ---- Transaction

Transaction::Transaction(Database& db) : db_(db) {
    static std::atomic<unsigned> counter{0};
    // The counter is shared by all databases and threads, so nested savepoints never have equal
    // names and each RELEASE or ROLLBACK TO reaches its own level.
    name_ = "tx" + std::to_string(++counter);
    active_ = db_.Exec("SAVEPOINT " + name_).ok();
}

Transaction::~Transaction() {
    // ROLLBACK TO undoes the changes but leaves the savepoint open; RELEASE then removes it, which
    // ends the transaction if this was the outermost level.
    if (active_) {
        (void)db_.Exec("ROLLBACK TO " + name_);
        (void)db_.Exec("RELEASE " + name_);
    }
}

Status Transaction::Commit() {
    if (!active_) return Error{"no transaction"};
    // Releasing the outermost savepoint commits to the file. Releasing an inner one only hands its
    // changes to the enclosing level, whose rollback can still undo them.
    auto s = db_.Exec("RELEASE " + name_);
    // After a failed release, such as a busy file, active_ stays true, so the destructor still
    // rolls back.
    if (s) active_ = false;
    return s;
}

Status Transact(Database& db, const std::function<Status(Database&)>& work) {
    Transaction tx(db);
    if (!tx.active()) return Error{"cannot begin a transaction on " + db.path()};
    // An error leaves the function here with tx uncommitted, and its destructor undoes the work.
    TRY(work(db));
    return tx.Commit();
}

}  // namespace tavlen::platform::db
