/*
 * Runs SQL on a remote server over HTTP. The statement and the connection settings go into a URL,
 * and the reply is turned from GBK into UTF-8 and parsed into field names and rows. These stay in
 * the object until the next response replaces them.
 */
#include "common/remote_sql/class_sql.h"

#include "common/util/date_time_text.h"
#include "platform/text/gbk.h"

namespace tavlen::common {
namespace {

// The description of a failing HTTP status; "" for a status that is not a failure by itself.
std::string HttpStatusFailure(int status) {
    switch (status) {
        case 403:
            return "服务器 : 不能打开脚本文件访问失败.";
        case 404:
            return "服务器 : 没有在服务器上找到脚本文件.";
        case 401:
            return "服务器 :无法打开脚本文件获得授权访问.";
        case 408:
            return "服务器 :请求超时.";
        default:
            return "";
    }
}

}  // namespace

std::string classSql::BuildRequestUrl(const std::string& sql) const {
    remote::RemoteSqlRequest request;
    request.scriptUrl = scriptUrl_;
    request.mdbFile = mdbFile_;
    request.dbPassword = dbPassWord_;
    request.sql = sql;
    request.start = 0;
    request.recordsToFetch = recordsTofetch_;
    request.time = common::Format(clock_.Now());
    return remote::BuildRemoteSqlUrl(request);
}

// lastError_ keeps the description alone, while the returned error adds the detail. For an empty
// reply lastError_ is "" and the error reads "empty reply".
Status classSql::Fail(std::string description, const std::string& detail) {
    lastError_ = std::move(description);
    if (detail.empty()) return Error{lastError_};
    if (lastError_.empty()) return Error{detail};
    return Error{lastError_ + " (" + detail + ")"};
}

Status classSql::ExecuteQuery(const std::string& sql) {
    return TakeResponse(http_.Get(BuildRequestUrl(sql)));
}

// Everything from the previous query is cleared first, so a failure leaves no old rows behind.
// unanswered_ is set only when no HTTP response came: a 404 leaves it false.
Status classSql::TakeResponse(const Result<platform::net::HttpResponse>& response) {
    ClearFields();
    ClearRows();
    countText_.clear();
    skippedRows_ = 0;
    lastError_.clear();
    unanswered_ = !response;

    if (!response) {
        return Fail("服务器出错或连接失败." + common::Format(clock_.Now()), response.error());
    }
    // Only the four listed statuses fail here; another one, such as 500, goes on to have its body
    // parsed.
    if (std::string failure = HttpStatusFailure(response->status); !failure.empty()) {
        return Fail(std::move(failure));
    }
    if (response->body.empty()) return Fail("", "empty reply");

    auto reply = remote::ParseRemoteSqlReply(platform::text::GbkToUtf8(response->body));
    if (!reply) return Fail("", reply.error());
    fieldNames_ = std::move(reply->fieldNames);
    rows_ = std::move(reply->rows);
    countText_ = std::move(reply->countText);
    skippedRows_ = reply->skippedRows;
    return Status::Ok();
}

// Rows count from 1: n = 1 reads rows_[0].
std::string classSql::Getrow(int n) const {
    if (n < 1 || n > RecordCount()) return "";
    return rows_[n - 1];
}

std::vector<std::string> classSql::GetrowFields(int n) const {
    if (n < 1 || n > RecordCount()) return {};
    return remote::SplitRow(rows_[n - 1]);
}

void classSql::ClearRows() {
    rows_.clear();
}

void classSql::ClearFields() {
    fieldNames_.clear();
}

}  // namespace tavlen::common
