#pragma once
// The check before a question is shown: the bank row must carry an intact integrity tag; then the
// server is asked for the question's version stamp, and a newer version rewrites the bank row
// and the running paper's copies of it (测试表, 输入表) in one transaction. Sub-questions of a
// compound question are checked after it; predicted-paper questions take their own scripts.
// A failed request, reply or write of a question asks whether to reconnect; No ends the program.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "common/codec/bank_text.h"
#include "common/settings/edition_profile.h"
#include "online/refresh/question_fetch.h"
#include "online/server_script/server_script_request.h"
#include "online/session/server_session.h"
#include "pages/question_check.h"
#include "papers/papers_context.h"
#include "platform/net/background_job.h"
#include "platform/net/http_client.h"
#include "platform/result.h"
#include "platform/ui/app_control.h"

namespace tavlen::online {

inline constexpr const char* kReconnectQuestion = "数据连接出现异常,是否重新连接考试服务器?";
inline constexpr const char* kReconnectTitle = "Tavlen系统提示";
// What the window says while the check waits on the server.
inline constexpr const char* kCheckingNote = "正在检查试题，请稍候……";

class QuestionRefresh : public pages::QuestionCheck {
  public:
    struct Parts {
        papers::PapersContext& ctx;
        const common::EditionProfile& edition;
        const common::BankTextCodec& codec;
        const platform::net::HttpClient& http;
        const online::ServerSession& server;  // ServerBaseUrl and EncodedPassword
        platform::ui::AppControl& appControl;
    };
    explicit QuestionRefresh(const Parts& parts);

    // Question n of the running paper: true when its bank row is found and its tag is intact
    // (after any refresh). Before the login has chosen a server nothing is refreshed. A call
    // made while another one runs (a timer inside the reconnect question, say) does nothing
    // and gives false.
    bool Verify(int n);
    void VerifyAndRefreshQuestion(int n) override { (void)Verify(n); }

    // The check of a ticker (the practice window's): the rows are read here, the requests run
    // on a thread of their own with a client of their own, and PollBackgroundCheck rewrites what
    // changed and, after a failure of the question, asks the reconnect question here. Nothing
    // starts while a check (this one or Verify) is under way.
    void StartBackgroundCheck(int n) override;
    bool PollBackgroundCheck() override;

    // The bank path of a question; its sub-questions follow. An error when a request, the reply
    // or the rewrite failed (the reconnect question has then been asked).
    Status RefreshQuestion(std::int64_t id, const std::string& subject);
    // The sub-questions of a compound question; the first failure ends the loop (the error).
    Status RefreshSubQuestions(std::int64_t parentId, const std::string& subject);
    // The predicted-paper path of a question.
    Status RefreshPredictedQuestion(std::int64_t id, const std::string& subject,
                                    const std::string& chapter);

  private:
    // The bank row of question n of the running paper, when its tag is intact.
    struct Target {
        std::int64_t id;
        std::string subject;
        std::string chapter;
    };
    std::optional<Target> ReadTarget(int n) const;
    bool Predicted() const;
    std::vector<online::QueryPair> QuestionQuery(std::int64_t id) const;
    std::vector<online::QueryPair> PredictedQuery(std::int64_t id, const std::string& subject,
                                                  const std::string& chapter) const;
    std::vector<online::QueryPair> SubQuery(std::int64_t parentId, std::int64_t subId) const;
    // What a background check needs from the databases, read on the window thread.
    Result<online::QuestionFetchPlan> Plan(const Target& t);
    // Rewrites what a background check brought, on the window thread.
    void Apply(const online::QuestionFetch& fetched, std::int64_t id, const std::string& paperKey);

    // The stamp and content scripts of one path.
    struct ScriptPair {
        const char* stamp;
        const char* content;
        bool predicted;  // the stamp reply's field 1 must name the predicted category
    };
    // Asks the stamp and rewrites the question when it differs from the stored one (storedSql
    // reads it with the parameters row). False when the stamp is over-long: nothing more is to
    // be done. An error after a failure, once the reconnect question has been asked.
    Result<bool> RefreshRow(const ScriptPair& scripts, const std::vector<online::QueryPair>& query,
                            std::int64_t id, const std::string& storedSql,
                            const platform::db::Params& row);
    // The request check value of an id, as sent.
    std::string Key(std::int64_t id) const;
    Result<online::ServerTextReply> Send(const std::string& script,
                                         std::vector<online::QueryPair> query) const;
    // The stamp differs from the stored one: fetches the content and rewrites the bank row of
    // the question (and the running paper's copies) in one transaction.
    Status RewriteQuestion(const std::string& contentScript,
                           const std::vector<online::QueryPair>& query, std::int64_t id);
    // Logs the failure's detail, then asks the reconnect question until the login is verified
    // again or the user says No.
    void AskReconnect(const std::string& detail);

    Parts p_;
    mutable online::CacheBuster buster_;
    bool running_ = false;
    // The background check under way: its question, paper and what its requests brought.
    struct Checking {
        std::int64_t id;
        std::string paperKey;
        online::QuestionFetch fetched;
    };
    std::unique_ptr<Checking> checking_;  // outlives the job that writes it
    platform::net::BackgroundJob job_;
};

}  // namespace tavlen::online
