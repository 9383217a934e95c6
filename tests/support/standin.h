#pragma once
// The stand-in server for tests: starts the built standin-server on a free loopback port with
// a fresh database seeded from data/standin (or a given seed folder) and the demo bank
// (data/bank), and stops it at the end.
#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/database.h"
#include "platform/result.h"
#include "support/temp_dir.h"

namespace tavlen::testing {

class StandinServer {
  public:
    struct Options {
        std::string executable;   // the standin-server binary
        std::string seedDir;      // seed folder (data/standin by default)
        std::string editionFile;  // edition settings the server reads (data/edition.ini)
        std::string bankDir;      // demo bank sources the server's bank mirrors ("" = none)
    };

    // What a script answers while a failure is set for it.
    enum class Failure {
        None,        // answers normally
        Refuse,      // closes the connection without a reply
        Stall,       // waits (value: seconds) before answering normally
        Delay,       // waits (value: milliseconds) before answering normally
        Error,       // answers "error" (gateways: "error:..." status)
        Malformed,   // answers a reply of the wrong shape
        HttpStatus,  // answers its usual body with the given HTTP status
        LoseReply    // does the script's work, then closes the connection without a reply
    };

#if defined(TAVLEN_BINARY_DIR) && defined(TAVLEN_SOURCE_DIR)
    static Options DefaultOptions() {
        return {TAVLEN_BINARY_DIR "/tools/standin-server/standin-server",
                TAVLEN_SOURCE_DIR "/data/standin", TAVLEN_SOURCE_DIR "/data/edition.ini",
                TAVLEN_SOURCE_DIR "/data/bank"};
    }
    StandinServer() : StandinServer(DefaultOptions()) {}
#endif
    // Starts the server and waits until it listens; throws std::runtime_error when it cannot.
    explicit StandinServer(Options options);
    ~StandinServer();
    StandinServer(const StandinServer&) = delete;
    StandinServer& operator=(const StandinServer&) = delete;

    int port() const {
        return port_;
    }
    // "http://127.0.0.1:<port>": the MainServerUrl form (no trailing "/").
    std::string baseUrl() const;
    // baseUrl() + "/": the ServerBaseUrl form.
    std::string scriptBaseUrl() const {
        return baseUrl() + "/";
    }

    // Sets what a script answers from now on. script: the path under the server root, e.g.
    // "lmnet/login.asp" or "lmnet/tvsoftmdb/remotesql1.asp"; "*" for every script.
    // after: the first requests of the script answered normally before the failure begins.
    Status SetFailure(const std::string& script, Failure failure, int value = 0, int after = 0);
    // Gives a question of the server's bank (table tkb7, tklrzb or ytb) a newer version: the
    // stamp its scripts answer and, when given, a new stem.
    Status SetQuestionVersion(const std::string& table, std::int64_t id, const std::string& stamp,
                              const std::optional<std::string>& stem = std::nullopt);
    Status ClearFailures();
    // The server clock: a fixed "YYYY-MM-DD HH:MM:SS", or the local clock moved by seconds.
    Status SetClock(const std::string& fixedTime);
    Status SetClockOffset(long long seconds);
    // The clock statement answers this text as it stands, until the clock is set again.
    Status SetClockText(const std::string& text);

    // The server's own database file (plain SQLite), for assertions and set-up.
    platform::db::Database& database();
    // Every row of a table in insertion order.
    std::vector<platform::db::Row> Rows(const std::string& table);
    // Inserts one row; columns and values in order.
    Status Insert(const std::string& table,
                  const std::vector<std::pair<std::string, platform::db::Value>>& values);
    const std::string& databasePath() const {
        return dbPath_;
    }

  private:
    Status Control(const std::string& pathAndQuery);

    TempDir dir_;
    std::string dbPath_;
    pid_t pid_ = -1;
    int port_ = 0;
    std::optional<platform::db::Database> db_;
};

}  // namespace tavlen::testing
