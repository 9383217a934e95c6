#pragma once
// The stand-in's database: the server tables the client reaches, in one plain SQLite file.
// Connection threads share it, so every use goes through Locked().
#include <mutex>
#include <string>

#include "common/settings/edition_profile.h"
#include "platform/db/database.h"
#include "platform/result.h"

namespace tavlen::standin {

class StandinStore {
  public:
    // Opens (or creates) the file and its tables. When the account table is empty, loads the
    // server's bank from the demo bank's sources (bankDir, when given), then the seed folder
    // (when given): userb.tsv, regusertime.tsv, notices.tsv and the server's bank
    // tables tkb7.tsv, tklrzb.tsv, ytb.tsv, tab-separated UTF-8 with a header line of column
    // names ("\n" in a cell is a line break); rows of the bank tables replace loaded ones. The
    // userb seed names the plain password in column "密码" (stored in the text codec's form) and
    // may write "{ExamFullName}" and
    // "{ExamCategory}" for the edition's values.
    static Result<StandinStore> Open(const std::string& path, const std::string& seedDir,
                                     const std::string& bankDir,
                                     const common::EditionProfile& edition);

    StandinStore(StandinStore&& o) noexcept : db_(std::move(o.db_)) {}

    class Lock {
      public:
        Lock(std::mutex& m, platform::db::Database& db) : lock_(m), db_(db) {}
        platform::db::Database& operator*() { return db_; }
        platform::db::Database* operator->() { return &db_; }

      private:
        std::unique_lock<std::mutex> lock_;
        platform::db::Database& db_;
    };
    Lock Locked() { return Lock(mutex_, db_); }

  private:
    explicit StandinStore(platform::db::Database db) : db_(std::move(db)) {}
    std::mutex mutex_;
    platform::db::Database db_;
};

}  // namespace tavlen::standin
