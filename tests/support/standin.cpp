/*
 * Runs a server program as a child process and steers it from a test. The constructor forks,
 * executes the binary and learns the port from the first line on the child's stdout, so once it
 * returns the server can be reached. After that there are two ways in: the setters build a query
 * that Control sends over HTTP, while Rows and Insert work directly on the server's SQLite file
 * through one handle opened on first use. The destructor closes that handle and then kills and
 * reaps the child.
 */
#include "support/standin.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

#include "platform/net/http_client.h"
#include "platform/net/url_encoding.h"
#include "platform/text/gbk.h"

namespace tavlen::testing {
namespace {

// Gives the word sent as "mode" in the control query. LoseReply is sent as "lose" and HttpStatus
// as "status", so the words do not simply follow the enumerator names.
const char* FailureName(StandinServer::Failure f) {
    switch (f) {
        case StandinServer::Failure::None:
            return "none";
        case StandinServer::Failure::Refuse:
            return "refuse";
        case StandinServer::Failure::Stall:
            return "stall";
        case StandinServer::Failure::Delay:
            return "delay";
        case StandinServer::Failure::LoseReply:
            return "lose";
        case StandinServer::Failure::Error:
            return "error";
        case StandinServer::Failure::Malformed:
            return "malformed";
        case StandinServer::Failure::HttpStatus:
            return "status";
    }
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // can warn when a new enumerator lacks a case.
    return "none";
}

// Reads the child's first line ("listening on <port>") within the time limit.
int ReadPort(int fd, std::chrono::milliseconds limit) {
    // A pipe read may return only part of a line, so pieces are gathered until a newline arrives.
    std::string line;
    // The end time is fixed once; output that trickles in cannot extend the wait.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (line.find('\n') == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return 0;
        pollfd p{fd, POLLIN, 0};
        // A timeout or an interrupted poll goes back to the loop head, where the remaining time
        // decides whether to give up.
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
        char buf[256];
        const ssize_t n = read(fd, buf, sizeof buf);
        // Zero bytes means that the write end is closed, usually because the child has exited, so
        // failure is reported without waiting out the limit.
        if (n <= 0) return 0;
        line.append(buf, static_cast<size_t>(n));
    }
    constexpr std::string_view kPrefix = "listening on ";
    if (line.compare(0, kPrefix.size(), kPrefix) != 0) return 0;
    // atoi stops at the newline: "listening on 40123" gives 40123. Text without a number gives 0,
    // which the caller treats as a failed start too.
    return std::atoi(line.c_str() + kPrefix.size());
}

}  // namespace

StandinServer::StandinServer(Options options) : dbPath_(dir_.file("server.sqlite")) {
    // Checked before forking for a clear message; a failed execv in the child would show up only
    // as a missing port.
    if (access(options.executable.c_str(), X_OK) != 0) {
        throw std::runtime_error("stand-in server not built: " + options.executable);
    }
    int fds[2];
    // O_CLOEXEC closes both pipe ends in the executed server. The copy that dup2 puts on stdout
    // does not inherit the flag and stays open.
    if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    // Port 0 lets the system choose a free port, so several test processes can run side by side.
    std::vector<std::string> args = {
        options.executable, "--port",           "0", "--db", dbPath_, "--seed", options.seedDir,
        "--edition",        options.editionFile};
    if (!options.bankDir.empty()) {
        args.push_back("--bank");
        args.push_back(options.bankDir);
    }
    // These pointers refer to the strings in args, which must not change from here on. execv needs
    // the closing null pointer.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        // The server ends with the test process, even when that one is killed.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent died before prctl took effect, no signal would ever come; a changed parent
        // id reveals that case. The signal is also tied to the thread that forked, so that thread
        // must outlive the server.
        if (getppid() != parent) _exit(1);
        dup2(fds[1], STDOUT_FILENO);
        execv(argv[0], argv.data());
        // _exit leaves without running the exit handlers or flushing the stdio buffers copied from
        // the test process.
        _exit(127);
    }
    // While the parent held its own write end, ReadPort would never see end of file from a dead
    // child.
    close(fds[1]);
    port_ = ReadPort(fds[0], std::chrono::seconds(15));
    close(fds[0]);
    if (port_ == 0) {
        // The destructor does not run when the constructor throws, so the child has to be ended
        // and reaped here.
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
        throw std::runtime_error("stand-in server did not start");
    }
}

StandinServer::~StandinServer() {
    db_.reset();
    // The check matters because kill with pid -1 would signal every process the user may signal.
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        // Waiting leaves no zombie and makes sure the server is gone before dir_ removes its
        // folder.
        waitpid(pid_, nullptr, 0);
    }
}

std::string StandinServer::baseUrl() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

Status StandinServer::Control(const std::string& pathAndQuery) {
    platform::net::InlineWaiter waiter;
    platform::net::HttpClient http{waiter};
    auto r = http.Get(baseUrl() + "/__standin/" + pathAndQuery);
    if (!r) return Error{r.error()};
    if (r->status != 200) return Error{"control request refused: " + r->body};
    return Status::Ok();
}

// For example, "*" with Delay, value 200 and after 1 sends mode=delay&value=200&after=1: the first
// request is answered normally, later ones 200 ms late.
Status StandinServer::SetFailure(const std::string& script, Failure failure, int value, int after) {
    return Control("failure?script=" + platform::net::PercentEncodeBytes(script) +
                   "&mode=" + FailureName(failure) + "&value=" + std::to_string(value) +
                   "&after=" + std::to_string(after));
}

Status StandinServer::SetQuestionVersion(const std::string& table, std::int64_t id,
                                         const std::string& stamp,
                                         const std::optional<std::string>& stem) {
    // Stamp and stem are converted from UTF-8 to GBK before percent-encoding, so the server
    // receives GBK bytes; the table name is encoded as it is.
    std::string query =
        "version?table=" + platform::net::PercentEncodeBytes(table) + "&id=" + std::to_string(id) +
        "&stamp=" + platform::net::PercentEncodeBytes(platform::text::Utf8ToGbk(stamp));
    // An absent stem leaves the parameter out, whereas an empty one is still sent.
    if (stem)
        query += "&stem=" + platform::net::PercentEncodeBytes(platform::text::Utf8ToGbk(*stem));
    return Control(query);
}

Status StandinServer::ClearFailures() {
    return Control("clear");
}

Status StandinServer::SetClock(const std::string& fixedTime) {
    return Control("clock?time=" + platform::net::PercentEncodeBytes(fixedTime));
}

Status StandinServer::SetClockOffset(long long seconds) {
    return Control("clock?offset=" + std::to_string(seconds));
}

Status StandinServer::SetClockText(const std::string& text) {
    return Control("clock?text=" + platform::net::PercentEncodeBytes(text));
}

platform::db::Database& StandinServer::database() {
    // Opened once and kept, so the returned reference stays valid until this object is destroyed.
    if (!db_) {
        auto db = platform::db::Database::Open(dbPath_, "");
        if (!db) throw std::runtime_error("cannot open the stand-in database: " + db.error());
        db_.emplace(std::move(*db));
    }
    return *db_;
}

std::vector<platform::db::Row> StandinServer::Rows(const std::string& table) {
    auto rows = database().Query("SELECT * FROM \"" + table + "\" ORDER BY rowid");
    if (!rows) throw std::runtime_error(rows.error());
    return std::move(*rows);
}

// Names and placeholders grow in step: columns a and b give ("a","b") VALUES (?,?). The values are
// bound, but table and column names become part of the SQL text.
Status StandinServer::Insert(
    const std::string& table,
    const std::vector<std::pair<std::string, platform::db::Value>>& values) {
    std::string columns, marks;
    platform::db::Params params;
    for (const auto& [name, value] : values) {
        columns += (columns.empty() ? "\"" : ",\"") + name + "\"";
        marks += marks.empty() ? "?" : ",?";
        params.push_back(value);
    }
    auto r = database().Execute(
        "INSERT INTO \"" + table + "\" (" + columns + ") VALUES (" + marks + ")", params);
    if (!r) return Error{r.error()};
    return Status::Ok();
}

}  // namespace tavlen::testing
