/*
 * Computes one subject's progress figures from two databases and renders them as an HTML page. The
 * answer track is reduced to one first answer per question id, in ascending order, and walked
 * alongside the bank's ascending ids; a match adds to the tally of that question's group. Group
 * tallies are then summed per chapter name and for the subject and turned into finished text, so
 * the page writer only places strings. A failed read of either database ends the computation with
 * an error rather than a partial report.
 */
#include "shell/progress/study_progress.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "papers/study_records.h"
#include "platform/text/html_escape.h"

namespace tavlen::shell {
namespace {

// Counts for a group, a chapter or the whole subject. right cannot exceed done, because both are
// raised in the same step.
struct Tally {
    std::int64_t questions = 0;
    std::int64_t done = 0;
    std::int64_t right = 0;
};

// The normalised first answer of each answered question, by id.
using FirstAnswers = std::vector<std::pair<std::int64_t, std::string>>;

// A record's question id: only the decimal text of a whole number names a bank question.
std::optional<std::int64_t> RecordId(std::string_view bs) {
    std::int64_t id = 0;
    const auto [end, ec] = std::from_chars(bs.data(), bs.data() + bs.size(), id);
    // Parsing alone is too lenient: "007" parses to 7, but "7" differs from "007", so the record
    // is refused. Trailing characters fail the end test, and an empty text fails in from_chars.
    if (ec != std::errc() || end != bs.data() + bs.size() || std::to_string(id) != bs) {
        return std::nullopt;
    }
    return id;
}

// The answer of each question's earliest record of the subject (every card), ties in time going
// to the record entered first. Read in the order of the track's subject index, which covers it.
Result<FirstAnswers> ReadFirstAnswers(platform::db::Database& work, const std::string& subject) {
    FirstAnswers first;
    std::string bs, rq, da;
    std::string scratch[4];  // a number column's text, per column
    std::int64_t rowid = 0;
    bool have = false;
    // Hands over the question held so far. A run's end shows only when the next bs begins, so this
    // is also called once after the last row. A bs that is not a plain whole number is dropped
    // here.
    const auto keep = [&] {
        if (!have) return;
        if (const auto id = RecordId(bs)) first.emplace_back(*id, papers::NormalizeJudgeAnswer(da));
    };
    TRY(papers::ForEachSubjectTrackRecord(work, subject, [&](const platform::db::Statement& st) {
        const std::string_view rowBs = st.ColumnText(0, scratch[0]);
        // Rows with equal bs must be adjacent and the earliest rq must lead its run, so the first
        // row of a run is the candidate.
        if (!have || rowBs != bs) {
            keep();
            // The texts are copied, since a view refers to the current row or to a scratch string
            // that later rows reuse.
            bs.assign(rowBs);
            rq.assign(st.ColumnText(1, scratch[1]));
            rowid = st.ColumnInt(2);
            da.assign(st.ColumnText(3, scratch[3]));
            have = true;
            return;
        }
        const std::int64_t rowRowid = st.ColumnInt(2);
        // Only a tie with the leading rq can replace the candidate. Rowids 9 and 4 at one rq and
        // rowid 2 at a later rq leave 4: the last is lower, but not a tie.
        if (rowRowid < rowid && st.ColumnText(1, scratch[1]) == rq) {
            rowid = rowRowid;
            da.assign(st.ColumnText(3, scratch[3]));
        }
    }));
    keep();
    // Grouping by bs does not promise numeric order (as text, "10" comes before "9"), and the
    // forward-only search in ComputeStudyProgress needs ascending ids.
    std::sort(first.begin(), first.end());
    return first;
}

const char* const kHeaderCell = "<td align=center width=%s bgcolor=#9dd7fd height=18>";

// content is escaped here, but width and align go into the tag as they are, so callers pass fixed
// texts for them.
std::string Cell(const char* width, const std::string& align, const std::string& content) {
    return std::string("<td align=center  bgcolor=#ffffff height=24 width=") + width +
           "><div class=STYLE5 align=" + align + ">" + platform::text::HtmlEscape(content) +
           "</div></td>";
}

std::string HeaderCell(const char* width, const char* title) {
    char cell[96];
    // The width is an argument, so its own percent sign is not taken for a conversion. With "25%"
    // the result is 53 characters, which fits the buffer.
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

Result<StudyProgressReport> ComputeStudyProgress(platform::db::Database& bank,
                                                 common::BankMemo& bankMemo,
                                                 platform::db::Database& work,
                                                 const std::string& subject,
                                                 const ProgressSink& progress) {
    StudyProgressReport report;
    report.subject = subject;
    // Set up front because the early returns below hand out the report with this text, an empty
    // overallText and no rows.
    report.firstRightText = "<b>首次做对率：0.00%</b>";
    auto firstAnswers = ReadFirstAnswers(work, subject);
    if (!firstAnswers) return Error{"cannot read the answer track: " + firstAnswers.error()};

    auto total = bankMemo.SubjectCount(bank, subject);
    if (!total) return Error{"cannot read the bank: " + total.error()};
    const std::int64_t questions = *total;
    // Returning before the first progress call keeps the sink from being given a total of 0.
    if (questions == 0) return report;
    if (progress) progress(0, questions);
    // The bank's side is read once while the bank stays unchanged; the answers are read anew.
    auto read = bankMemo.SubjectKeys(bank, subject, progress);
    if (!read) return Error{"cannot read the bank: " + read.error()};
    const common::SubjectQuestionKeys& bankKeys = **read;

    // Done and right per group, from the answered questions of the subject.
    std::vector<std::string> keys;
    // Questions refer to this list through keyOf, so a key is normalised once however many
    // questions share it. The recorded answers went through the same normalising, which makes the
    // plain comparison below valid.
    keys.reserve(bankKeys.keys.size());
    for (const std::string& k : bankKeys.keys) keys.push_back(papers::NormalizeJudgeAnswer(k));
    std::vector<Tally> byGroup(bankKeys.groups.size());
    for (std::size_t g = 0; g < byGroup.size(); ++g)
        byGroup[g].questions = bankKeys.groups[g].questions;
    auto question = bankKeys.ids.begin();
    for (const auto& [id, answer] : *firstAnswers) {
        // Both lists ascend, so the search resumes where the last one stopped. With bank ids 3, 5,
        // 5, 9 and answers to 4 and 5, the 4 stops at the first 5 and counts nothing, then the 5
        // counts both entries.
        question = std::lower_bound(question, bankKeys.ids.end(), id);
        for (auto q = question; q != bankKeys.ids.end() && *q == id; ++q) {
            // ids, groupOf and keyOf run in parallel, so the position in ids serves for all three.
            const auto i = static_cast<std::size_t>(q - bankKeys.ids.begin());
            Tally& t = byGroup[bankKeys.groupOf[i]];
            ++t.done;
            t.right += answer == keys[bankKeys.keyOf[i]];
        }
    }
    if (progress) progress(questions, questions);

    // A chapter row counts every question of that chapter name, whatever its category.
    Tally all;
    std::unordered_map<std::string, Tally> byChapter;
    std::unordered_map<std::string, std::int64_t> categoryFirstId;
    for (std::size_t g = 0; g < byGroup.size(); ++g) {
        const auto& group = bankKeys.groups[g];
        // Groups sharing a chapter name feed one tally. With 3 of 10 done in one category and 2 of
        // 5 in another, both rows later show 33.33% and "5/10".
        for (Tally* t : {&all, &byChapter[group.chapter]}) {
            t->questions += byGroup[g].questions;
            t->done += byGroup[g].done;
            t->right += byGroup[g].right;
        }
        // emplace leaves an existing entry alone, so the smaller id is then kept by hand and the
        // groups may come in any order.
        auto [first, fresh] = categoryFirstId.emplace(group.category, group.firstId);
        if (!fresh) first->second = std::min(first->second, group.firstId);
    }
    if (all.questions == 0) return report;

    report.overallText = "<b>(" + platform::text::HtmlEscape(subject) +
                         ")&nbsp;&nbsp;做题总进度：" + PercentText(all.done, all.questions) +
                         "%</b>";
    // The first-attempt rate is taken over the answered questions, while the overall progress is
    // taken over all of them.
    report.firstRightText = "<b>首次做对率：" + PercentText(all.right, all.done) + "%</b>";
    // Categories in the order their first question comes in the bank, chapters by ascending
    // chapter number (equal numbers in the order of their first question).
    std::vector<const common::SubjectQuestionKeys::Group*> groups;
    // Pointers are sorted instead of the groups, because the memo's list is const here. They stay
    // valid while read is held.
    groups.reserve(bankKeys.groups.size());
    for (const auto& g : bankKeys.groups) groups.push_back(&g);
    std::sort(groups.begin(), groups.end(), [&](const auto* a, const auto* b) {
        const auto ca = categoryFirstId.at(a->category);
        const auto cb = categoryFirstId.at(b->category);
        if (ca != cb) return ca < cb;
        if (a->zjid != b->zjid) return a->zjid < b->zjid;
        return a->firstId < b->firstId;
    });
    for (const auto* g : groups) {
        const Tally& t = byChapter.at(g->chapter);
        report.rows.push_back(
            {g->category, g->chapter, PercentText(t.done, t.questions) + "%",
             PercentText(t.right, t.done) + "%",
             std::to_string(t.done) + "/" + std::to_string(t.questions - t.done)});
    }
    return report;
}

// The two summary texts are inserted as ready HTML, with the subject already escaped in them; the
// row fields are plain text and get escaped in Cell.
std::string StudyProgressPage(const std::string& appPath, const std::vector<std::string>& subjects,
                              const StudyProgressReport& report, int emptyRows) {
    std::string h =
        "<html><body style='overflow:auto;' bgcolor=ffffff topmargin=0 leftmargin=0 "
        "rightmargin=0 bottommargin=0 oncontextmenu='return(false)' oncopy='return false;' "
        "oncut='return false;' onselectstart='return(false)'>";
    h += "<link href=" +
         platform::text::QuoteAttr(platform::text::LocalAddress(appPath + "/skin/img/core.css")) +
         " type=text/css rel=stylesheet>";
    h += "<style type=text/css>\n<!--\n.STYLE5 {font-size: 12px}\n-->\n</style><div>";
    h += "<table width=100%><tr>";
    // The button carries the position in subjects, which comes back as the argument of kmjd, so
    // the window must resolve it against the same list in the same order.
    for (std::size_t i = 0; i < subjects.size(); ++i) {
        h += "<td colspan=5 align=center  bgcolor=#ffffff height=24 width=100%>"
             "<input type=button onclick=\"location.href='happ://ct.kmjd(" +
             std::to_string(i) + ")'\" value=" + platform::text::QuoteAttr(subjects[i]) + "></td>";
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
    // Blank rows appear only when the report has none. The max keeps a negative emptyRows from
    // turning into a huge unsigned size.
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
