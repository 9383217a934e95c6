#pragma once
// The server pages of the signed-in card on the tab 学习记录 (WebBrowser8): the account page,
// written here from the card's userb row, and the server's study-time pages.
#include <string>

#include "common/remote_sql/class_sql.h"
#include "common/remote_sql/remote_statements.h"
#include "online/server_script/server_script_request.h"
#include "platform/browser/page_browser.h"
#include "platform/ui/prompt.h"

namespace tavlen::online {

// A server date as "YYYY-MM-DD hh:mm:ss"; a text that is no date stays as it is.
std::string AccountDateText(const std::string& serverDate);

// The account page of a userb row; every value escaped as page text. A 注册日期 that begins
// with "1900" is the server's empty date: its column is left out.
std::string BuildAccountPage(const common::remote::AccountRow& row);

// The study-time pages' URLs (every value percent-encoded).
std::string StudyTimeDetailUrl(const std::string& serverBaseUrl, const std::string& card,
                               const std::string& randomText);
std::string StudyTimeTotalsUrl(const std::string& serverBaseUrl, const std::string& card,
                               const std::string& randomText);

class AccountPages {
  public:
    static constexpr const char* kNoStudyTime = "没有学习时间明细数据，请学习后再查看！";

    AccountPages(platform::browser::PageBrowser& webBrowser8, common::classSql& serverSql,
                 platform::ui::Prompt& prompt, CacheBuster& buster)
        : browser_(webBrowser8), serverSql_(serverSql), prompt_(prompt), buster_(buster) {}

    // "考生注册信息": the account page; a failed query writes the page with empty values.
    void PushButton8_Click(const std::string& card);
    // "学习时间明细" and "学习时间统计": the server's page when the card has study-time
    // records, else the message and a blank browser.
    void PushButton10_Click(const std::string& serverBaseUrl, const std::string& card);
    void PushButton11_Click(const std::string& serverBaseUrl, const std::string& card);

  private:
    // The number of records; false (after telling the user) when there are none or the
    // count cannot be read.
    bool HasStudyTime(const std::string& card);

    platform::browser::PageBrowser& browser_;
    common::classSql& serverSql_;
    platform::ui::Prompt& prompt_;
    CacheBuster& buster_;
};

}  // namespace tavlen::online
