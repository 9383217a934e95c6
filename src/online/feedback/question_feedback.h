#pragma once
// Question feedback: a candidate's report on one question, checked against the server's count
// of earlier reports from this installation and sent with the question's full content.
#include <string>

#include "common/codec/bank_text.h"
#include "platform/db/database.h"
#include "platform/log/log.h"
#include "platform/net/http_client.h"
#include "platform/result.h"
#include "platform/ui/clock.h"
#include "platform/ui/prompt.h"

namespace tavlen::online {

inline constexpr const char* kReportPlaceholder = "请输入您反馈的内容";
inline constexpr const char* kAddressPlaceholder = "youremail@example.com";
// The longest report text sent, in characters.
inline constexpr std::size_t kMaxReportChars = 200;

// The report as sent (fknr): apostrophes removed, then "---软件版本：" and the version unless
// that would exceed 200 characters, in which case the first 200 characters without it.
std::string FeedbackReportText(const std::string& report, const std::string& versionText);

// What the dialog holds when "立即反馈" is clicked.
struct FeedbackForm {
    std::string report;     // FlatEdit3
    std::string address;    // FlatEdit2
    std::string ownAnswer;  // FlatEdit5
};

// The question and the installation it is reported from.
struct FeedbackTarget {
    std::string questionId;  // QuestionIds(n)
    std::string subject;     // the subject the caller passes
    std::string serverBaseUrl;
    std::string examShortName;
    std::string versionText;
    std::string installCode;
    std::string cardNumber;
    std::string appPath;  // the program folder (a leftover temp.xml is removed)
};

class QuestionFeedback {
  public:
    enum class Outcome {
        Sent,  // the report is stored: the dialog closes
        Kept   // nothing sent, or the send failed: the dialog stays with its texts
    };

    QuestionFeedback(const platform::net::HttpClient& http, const platform::ui::Clock& clock,
                     platform::ui::Prompt& prompt, platform::log::Log& log,
                     platform::db::Database& bank, const common::BankTextCodec& codec)
        : http_(http), clock_(clock), prompt_(prompt), log_(log), bank_(bank), codec_(codec) {}

    // "立即反馈": every outcome is told to the user here, once; a failure's detail is logged.
    Outcome Send(const FeedbackTarget& target, const FeedbackForm& form);

  private:
    Outcome Failed(const std::string& detail);
    Status SendReport(const FeedbackTarget& target, const FeedbackForm& form);

    const platform::net::HttpClient& http_;
    const platform::ui::Clock& clock_;
    platform::ui::Prompt& prompt_;
    platform::log::Log& log_;
    platform::db::Database& bank_;
    const common::BankTextCodec& codec_;
};

}  // namespace tavlen::online
