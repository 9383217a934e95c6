// Study periods: opened at the server clock, closed with a study-time record on the server.
#include "papers/study_time.h"

#include <algorithm>

#include "common/remote_sql/remote_statements.h"
#include "common/remote_sql/server_date.h"
#include "common/util/date_time_text.h"
#include "common/util/name_part.h"
#include "common/util/text_search.h"
#include "papers/paper_key.h"

namespace tavlen::papers {

void OpenStudyPeriodIfClosed(PapersContext& ctx) {
    auto& s = ctx.session;
    if (s.studyPeriod.open()) return;
    s.studyPeriod = {.start = common::GetServerDate(ctx.serverClock),
                     .end = "",
                     .paperKey = s.paperKey,
                     .subject = s.questionSubject,
                     .sendTried = false};
}

namespace {

constexpr std::string_view kListedCategories[] = {"综合试卷",   "星级试卷", "精华试卷", "错次试卷",
                                                  "知识点试卷", "错题试卷", "细分试卷"};

constexpr const char* kStudyStartUnreadable = "学习开始时间无效";
constexpr const char* kServerTimeUnreadable = "无法读取服务器时间";
constexpr const char* kStudyTimeNotSent = "学习时间记录未能发送到服务器";

void RemoveAll(std::string& text, const std::string& part) {
    if (part.empty()) return;
    for (auto pos = text.find(part); pos != std::string::npos; pos = text.find(part, pos))
        text.erase(pos, part.size());
}

}  // namespace

void SendStudyTimeRecord(papers::PapersContext& ctx, const std::string& serial,
                         const std::string& subjectShown) {
    auto& period = ctx.session.studyPeriod;
    if (!period.open()) return;
    // The user sees what failed (the server request's own description when it has one),
    // tagged; the technical reason goes to the log.
    auto report = [&](const std::string& what, const std::string& detail) {
        ctx.log.Write(what + " [Usersjadd]", detail);
        ctx.prompt.Message(what + " [Usersjadd]");
    };
    auto serverFailure = [&](const char* fallback) {
        const std::string& described = ctx.serverSql.GetHttpError();
        return described.empty() ? std::string(fallback) : described;
    };

    const auto start = common::Parse(period.start);
    if (!start) {  // a start that can never be measured: drop the period
        report(kStudyStartUnreadable, "study period start: " + period.start);
        period = {};
        return;
    }
    // Without the server's end time the period stays open for the next close.
    const std::string endText = common::GetServerDate(ctx.serverClock);
    const auto end = common::Parse(endText);
    if (!end) {
        report(kServerTimeUnreadable, "no server time has been read yet");
        return;
    }
    period.end = endText;
    const std::int64_t seconds = common::SecondsBetween(*start, *end);
    if (seconds < 10) {
        period.start.clear();
        return;
    }

    // The content: the chapter of a classified paper, else the paper's category and name; of
    // the paper the period was opened for, when another paper was started since.
    const bool paperChanged = !period.paperKey.empty() && period.paperKey != ctx.session.paperKey;
    const std::string key = paperChanged ? period.paperKey : ctx.session.paperKey;
    const std::string part0 = common::GetNamePart(key, 0, ctx.prompt);
    const std::string part1 = common::GetNamePart(key, 1, ctx.prompt);
    std::string subject = paperChanged && !period.subject.empty() ? period.subject : subjectShown;
    std::string content;
    if (std::find(std::begin(kListedCategories), std::end(kListedCategories), part0) ==
        std::end(kListedCategories)) {
        content = common::GetNamePart(key, 2, ctx.prompt);
    } else {
        content = part0 + part1;
        // The first listed subject named in the content outside a stretch between two "1"s.
        for (const auto& s : ctx.session.subjects) {
            if (!s.empty() && common::InStrOutsideQuotes(1, content, s, "1") > 0) {
                subject = s;
                break;
            }
        }
    }
    if (content.empty()) {
        content = part0 + part1;
        RemoveAll(content, subject);
    }

    // A send whose reply was lost may have stored the record: send it again only when missing.
    if (period.sendTried) {
        const auto stored = common::remote::CountStudyTimeRecordsFrom(
            ctx.serverSql, ctx.session.cardNumber, period.start);
        if (!stored.ok()) {
            report(serverFailure(kStudyTimeNotSent), stored.error());
            return;
        }
        if (*stored > 0) {
            period = {};
            return;
        }
    }
    period.sendTried = true;
    const Status sent =
        common::remote::InsertStudyTime(ctx.serverSql, {.serial = serial,
                                                        .start = period.start,
                                                        .end = period.end,
                                                        .seconds = seconds,
                                                        .subject = subject,
                                                        .content = content,
                                                        .card = ctx.session.cardNumber});
    if (!sent.ok()) {
        report(serverFailure(kStudyTimeNotSent), sent.error());
        return;
    }
    period = {};
}

}  // namespace tavlen::papers
