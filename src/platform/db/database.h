#pragma once
// A SQLCipher database file: open with a key, prepared statements, typed values, transactions.
// Every value reaches SQL as a bound parameter.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/db/value.h"
#include "platform/result.h"

struct sqlite3;
struct sqlite3_stmt;

namespace tavlen::platform::db {

using Params = std::vector<Value>;

// One result row; columns by position or by exact name.
class Row {
  public:
    Row(std::shared_ptr<const std::vector<std::string>> names, std::vector<Value> values)
        : names_(std::move(names)), values_(std::move(values)) {}
    const Value& operator[](size_t i) const;
    // The column of that name; a NULL value when there is none.
    const Value& operator[](std::string_view name) const;
    bool has(std::string_view name) const;
    size_t size() const { return values_.size(); }
    const std::vector<std::string>& names() const { return *names_; }
    const std::vector<Value>& values() const { return values_; }

  private:
    std::shared_ptr<const std::vector<std::string>> names_;
    std::vector<Value> values_;
};

class Statement {
  public:
    Statement(Statement&&) noexcept;
    Statement& operator=(Statement&&) noexcept;
    ~Statement();

    // Parameters are numbered from 1.
    void Bind(int index, const Value& v);
    void BindAll(const Params& params);
    // Advances; true while a row is available. Errors end the stepping (see error()).
    bool Step();
    Value Column(int index) const;
    // Column(index).asInt() without building a Value.
    std::int64_t ColumnInt(int index) const;
    // Column(index).asText() without a copy: a text, blob or NULL column is viewed where SQLite
    // holds it (valid until the next Step or Reset), a number is written into scratch and viewed
    // there.
    std::string_view ColumnText(int index, std::string& scratch) const;
    int ColumnCount() const;
    std::string ColumnName(int index) const;
    Row CurrentRow() const;
    void Reset();
    // The error of the last Step, empty when none.
    const std::string& error() const { return error_; }

  private:
    friend class Database;
    // A kept statement is reset, not finalized, when this ends; its owner keeps it prepared.
    Statement(sqlite3* db, sqlite3_stmt* stmt, bool* inUse = nullptr);
    void Release();
    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
    bool* inUse_ = nullptr;  // the keeper's in-use flag of a kept statement
    std::string error_;
    mutable std::shared_ptr<const std::vector<std::string>> names_;
};

// What a database file holds as one connection sees it. Two stamps are equal only when they come
// from the same open connection and no row was changed in between, through it or through any
// other connection or process.
class ContentStamp {
  public:
    bool operator==(const ContentStamp& o) const;

  private:
    friend class Database;
    std::weak_ptr<const void> connection_;
    std::int64_t dataVersion_ = -1;
    std::int64_t schemaVersion_ = -1;
    std::int64_t changes_ = -1;
    std::int64_t undone_ = -1;
};

class Database {
  public:
    struct Options {
        bool create = false;  // create the file when it does not exist
        bool readOnly = false;
    };

    // Opens the file with the key ("" = plain SQLite) and probes it, so that a wrong key
    // or a damaged file is reported here, not at the first use.
    static Result<Database> Open(const std::string& path, const std::string& key, Options options);
    static Result<Database> Open(const std::string& path, const std::string& key) {
        return Open(path, key, Options{});
    }

    Database(Database&&) noexcept;
    Database& operator=(Database&&) noexcept;
    ~Database();

    // Runs one or more statements without parameters (DDL, pragmas).
    Status Exec(const std::string& sql);
    Result<Statement> Prepare(const std::string& sql);
    // Runs a statement; returns the number of changed rows.
    Result<std::int64_t> Execute(const std::string& sql, const Params& params = {});
    Result<std::vector<Row>> Query(const std::string& sql, const Params& params = {});
    // The first column of the first row; nullopt when there is no row, an error when the
    // statement failed.
    Result<std::optional<Value>> QueryValue(const std::string& sql, const Params& params = {});
    // The first column of every row as text; an error when the statement failed.
    Result<std::vector<std::string>> QueryTexts(const std::string& sql, const Params& params = {});

    // PRAGMA quick_check: an error naming the first fault of a damaged file.
    Status QuickCheck();
    // The file is as long as its pages: a file cut short (or lengthened) is an error. Reads
    // nothing but the first page.
    Status CheckLength();

    // A user table of exactly that name (case-sensitive); never an internal sqlite_ table.
    bool TableExists(const std::string& name);
    std::int64_t LastInsertRowId() const;
    const std::string& path() const { return path_; }
    // The stamp of what the file holds now.
    Result<ContentStamp> Stamp();

    // Called at every commit of a write transaction (not of a read); an empty function ends it.
    void OnCommit(std::function<void()> hook);

  private:
    struct Kept {
        sqlite3_stmt* stmt = nullptr;
        bool inUse = false;
    };
    Database(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {}
    void Close();
    // The statement of Execute, Query and QueryValue: kept prepared by its text, so that the
    // statements of every answer are not parsed anew; a fresh one while the kept one is in use.
    Result<Statement> Reuse(const std::string& sql);
    void DropKept();
    sqlite3* db_ = nullptr;
    std::string path_;
    std::unordered_map<std::string, std::unique_ptr<Kept>> kept_;
    std::unique_ptr<std::function<void()>> commitHook_;  // where the engine's hook points
    // This open connection, for stamps (a stamp of a closed or another connection never
    // matches), with the number of times changes were undone through it: a rollback changes
    // what the connection sees without changing a row.
    struct Connection {
        std::int64_t undone = 0;
    };
    std::shared_ptr<Connection> connection_ = std::make_shared<Connection>();
};

// All-or-nothing work: rolled back unless Commit() is called. Nests (savepoints).
class Transaction {
  public:
    explicit Transaction(Database& db);
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    ~Transaction();
    Status Commit();
    bool active() const { return active_; }

  private:
    Database& db_;
    std::string name_;
    bool active_ = false;
};

// Runs the work in one transaction: commits when it succeeded, rolls everything back
// otherwise and gives its error. Nests inside an open transaction (as a savepoint).
//   Status st = db::Transact(work, [&](db::Database& d) -> Status { TRY(a); TRY(b); return Ok();
//   });
Status Transact(Database& db, const std::function<Status(Database&)>& work);

}  // namespace tavlen::platform::db
