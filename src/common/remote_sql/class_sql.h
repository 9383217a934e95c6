#pragma once
// classSql: the client of the remote SQL gateway. One statement per request; the reply is
// kept until the next ExecuteQuery. A failure leaves no field names, no rows and an empty
// count, so callers that only want "empty" read empty; ExecuteQuery's Status tells them why.
#include <string>
#include <vector>

#include "common/remote_sql/remote_sql_wire.h"
#include "platform/net/http_client.h"
#include "platform/result.h"
#include "platform/ui/clock.h"

namespace tavlen::common {

class classSql {
  public:
    classSql(const platform::net::HttpClient& http, const platform::ui::Clock& clock)
        : http_(http), clock_(clock) {}

    // Sends the statement and keeps the parsed reply. The Status is an error on a failed
    // request, an HTTP 401/403/404/408, an empty body, an "error" reply or a malformed one.
    Status ExecuteQuery(const std::string& sql);
    // Keeps the reply of a request of BuildRequestUrl that was sent elsewhere (an asynchronous
    // GET), with the same Status and state as ExecuteQuery.
    Status TakeResponse(const Result<platform::net::HttpResponse>& response);

    // The description of the last HTTP failure ("" after a success and for failures that
    // are not the transport's: an empty body, an "error" reply, a malformed one).
    const std::string& GetHttpError() const { return lastError_; }
    // True when the last request got no reply at all (no connection, a timeout).
    bool Unanswered() const { return unanswered_; }
    // Element 3 of the last successful reply: a count statement's value, else the first row.
    const std::string& GetCount() const { return countText_; }
    // Row n (1-based) as raw text; "" for 0 or beyond the last row.
    std::string Getrow(int n) const;
    // Row n cut at "|$|"; empty for 0 or beyond the last row.
    std::vector<std::string> GetrowFields(int n) const;
    int RecordCount() const { return static_cast<int>(rows_.size()); }
    // Rows of the last reply left out because their number of values was not the number of
    // field names.
    int SkippedRowCount() const { return skippedRows_; }
    const std::vector<std::string>& FieldNames() const { return fieldNames_; }
    void ClearRows();
    void ClearFields();

    const std::string& ScriptUrl() const { return scriptUrl_; }
    void SetScriptUrl(std::string v) { scriptUrl_ = std::move(v); }
    const std::string& MdbFile() const { return mdbFile_; }
    void SetMdbFile(std::string v) { mdbFile_ = std::move(v); }
    const std::string& DbPassWord() const { return dbPassWord_; }
    void SetDbPassWord(std::string v) { dbPassWord_ = std::move(v); }
    int RecordsTofetch() const { return recordsTofetch_; }
    void SetRecordsTofetch(int v) { recordsTofetch_ = v; }

    // The request URL that ExecuteQuery would send now (it carries the password: never log it).
    std::string BuildRequestUrl(const std::string& sql) const;
    // The HTTP client and clock the requests go through.
    const platform::net::HttpClient& http() const { return http_; }
    const platform::ui::Clock& clock() const { return clock_; }

  private:
    // Keeps description as GetHttpError's text; the Status also names the detail.
    Status Fail(std::string description, const std::string& detail = "");

    const platform::net::HttpClient& http_;
    const platform::ui::Clock& clock_;
    std::string scriptUrl_;
    std::string mdbFile_;
    std::string dbPassWord_;
    int recordsTofetch_ = 0;
    std::vector<std::string> fieldNames_;
    std::vector<std::string> rows_;
    std::string countText_;
    int skippedRows_ = 0;
    std::string lastError_;
    bool unanswered_ = false;
};

}  // namespace tavlen::common
