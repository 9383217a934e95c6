#include "shell/progress/study_progress.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <tuple>

#include "common/database/bank_store.h"
#include "papers/study_records.h"
#include "platform/text/html_escape.h"

namespace tavlen::shell {
namespace {

struct Tally {
    std::int64_t questions = 0;
    std::int64_t done = 0;
    std::int64_t right = 0;
};

struct Group {
    std::string category;
    std::string chapter;
    std::int64_t zjid = 0;
    std::size_t firstSeen = 0;
    Tally tally;
};

void Count(Tally& t, const std::map<std::string, std::string>& firstAnswers, const std::string& id,
           const std::string& key) {
    ++t.questions;
    const auto it = firstAnswers.find(id);
    if (it == firstAnswers.end()) return;
    ++t.done;
    if (modpublic::NormalizeJudgeAnswer(it->second) == modpublic::NormalizeJudgeAnswer(key)) {
        ++t.right;
    }
}

const char* const kHeaderCell = "<td align=center width=%s bgcolor=#9dd7fd height=18>";

std::string Cell(const char* width, const std::string& align, const std::string& content) {
    return std::string("<td align=center  bgcolor=#ffffff height=24 width=") + width +
           "><div class=STYLE5 align=" + align + ">" + text::HtmlEscape(content) + "</div></td>";
}

std::string HeaderCell(const char* width, const char* title) {
    char cell[96];
    std::snprintf(cell, sizeof cell, kHeaderCell, width);
    return std::string(cell) + "<div class=STYLE5 align=center><b>" + title + "</b></div></td>";
}

}  // namespace

std::string PercentText(std::int64_t part, std::int64_t whole) {
    if (whole <= 0 || part < 0) return "0.00";
    // Hundredths of a percent, halves up; in 128 bits so that no count can overflow.
    const __int128 hundredths = (static_cast<__int128>(part) * 20000 + whole) / (2 * whole);
    const auto units = static_cast<long long>(hundredths / 100);
    const auto cents = static_cast<int>(hundredths % 100);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%lld.%02d", units, cents);
    return buf;
}

Result<StudyProgressReport> ComputeStudyProgress(db::Database& bank, db::Database& work,
                                                 const std::string& subject) {
    StudyProgressReport report;
    report.subject = subject;
    report.firstRightText = "<b>首次做对率：0.00%</b>";
    auto track = papers::ReadSubjectTrack(work, subject);
    if (!track) return Error{"cannot read the answer track: " + track.error()};
    std::map<std::string, std::string> firstAnswers;
    for (const db::Row& r : *track) firstAnswers.emplace(r[0].asText(), r[1].asText());

    auto questions = modDB::ReadSubjectQuestionKeys(bank, subject);
    if (!questions) return Error{"cannot read the bank: " + questions.error()};
    if (questions->empty()) return report;

    Tally all;
    std::vector<Group> groups;
    std::map<std::tuple<std::string, std::string, std::int64_t>, std::size_t> groupIndex;
    std::map<std::string, std::size_t> categoryOrder;
    for (const db::Row& q : *questions) {
        const std::string id = q[0].asText();
        const std::string key = q[1].asText();
        Count(all, firstAnswers, id, key);
        const auto groupKey = std::make_tuple(q[2].asText(), q[3].asText(), q[4].asInt());
        auto [it, added] = groupIndex.emplace(groupKey, groups.size());
        if (added) {
            categoryOrder.emplace(q[2].asText(), categoryOrder.size());
            groups.push_back({q[2].asText(), q[3].asText(), q[4].asInt(), groups.size(), {}});
        }
        Count(groups[it->second].tally, firstAnswers, id, key);
    }
    report.overallText = "<b>(" + text::HtmlEscape(subject) + ")&nbsp;&nbsp;做题总进度：" +
                         PercentText(all.done, all.questions) + "%</b>";
    report.firstRightText = "<b>首次做对率：" + PercentText(all.right, all.done) + "%</b>";
    // Categories in the order they first appear, chapters by ascending chapter number.
    std::stable_sort(groups.begin(), groups.end(), [&](const Group& a, const Group& b) {
        const auto ca = categoryOrder.at(a.category);
        const auto cb = categoryOrder.at(b.category);
        return ca != cb ? ca < cb : a.zjid < b.zjid;
    });
    for (const Group& g : groups) {
        report.rows.push_back({g.category, g.chapter,
                               PercentText(g.tally.done, g.tally.questions) + "%",
                               PercentText(g.tally.right, g.tally.done) + "%",
                               std::to_string(g.tally.done) + "/" +
                                   std::to_string(g.tally.questions - g.tally.done)});
    }
    return report;
}

std::string StudyProgressPage(const std::string& appPath, const std::vector<std::string>& subjects,
                              const StudyProgressReport& report, int emptyRows) {
    std::string h =
        "<html><body style='overflow:auto;' bgcolor=ffffff topmargin=0 leftmargin=0 "
        "rightmargin=0 bottommargin=0 oncontextmenu='return(false)' oncopy='return false;' "
        "oncut='return false;' onselectstart='return(false)'>";
    h += "<link href=" + text::QuoteAttr(text::LocalAddress(appPath + "/skin/img/core.css")) +
         " type=text/css rel=stylesheet>";
    h += "<style type=text/css>\n<!--\n.STYLE5 {font-size: 12px}\n-->\n</style><div>";
    h += "<table width=100%><tr>";
    for (std::size_t i = 0; i < subjects.size(); ++i) {
        h += "<td colspan=5 align=center  bgcolor=#ffffff height=24 width=100%>"
             "<input type=button onclick=\"location.href='happ://ct.kmjd(" +
             std::to_string(i) + ")'\" value=" + text::QuoteAttr(subjects[i]) + "></td>";
    }
    h += "</tr></table>";
    h += "<table cellspacing=1 cellpadding=0 width=100% align=center bgcolor=#0099ff border=0>"
         "<tbody>";
    h += "<tr><td colspan=2 align=center width=10% bgcolor=#9dd7fd height=18>"
         "<div class=STYLE5 align=center><b>" +
         report.overallText +
         "</b></div></td><td colspan=3 align=center width=10% bgcolor=#9dd7fd height=18>"
         "<div class=STYLE5 align=center><b>" +
         report.firstRightText + "</b></div></td></tr>";
    h += "<tr>" + HeaderCell("6%", "试卷类别") + HeaderCell("25%", "试卷名称") +
         HeaderCell("8%", "子进度") + HeaderCell("8%", "首次做对率") +
         HeaderCell("6%", "已做/未做") + "</tr>";
    std::vector<StudyProgressRow> rows = report.rows;
    if (rows.empty()) rows.resize(static_cast<std::size_t>(std::max(emptyRows, 0)));
    for (const StudyProgressRow& r : rows) {
        h += "<tr>" + Cell("6%", "center", r.category) + Cell("25%", "left ", r.chapter) +
             Cell("8%", "right", r.progress) + Cell("8%", "right", r.firstRightRate) +
             Cell("6%", "right", r.counts) + "</tr>";
    }
    h += "</tbody></table></div></body></html>";
    return h;
}

}  // namespace tavlen::shell
