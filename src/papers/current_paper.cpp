/*
 * Keeps the session's current paper key and the display name derived from it in step, and sends
 * the study time record if a period is open when the paper changes.
 */
#include "papers/current_paper.h"

#include <vector>

#include "papers/study_time.h"

namespace tavlen::papers {
namespace {

std::vector<std::string> SplitAtUnderscore(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('_', start);
        // At the last part end is npos; substr then takes the rest.
        parts.push_back(text.substr(start, end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

}  // namespace

void Combo4_Change(papers::PapersContext& ctx) {
    auto& s = ctx.session;
    const auto parts = SplitAtUnderscore(s.paperKey);
    // "a_b_c_d" is shown as "a_b_c", but "a_b_c" as "a_b".
    const std::size_t shown = parts.size() >= 4 ? 3 : 2;
    std::string name;
    for (std::size_t i = 0; i < shown && i < parts.size(); ++i) {
        if (i > 0) name += "_";
        name += parts[i];
    }
    s.paperName = name;
    if (s.studyPeriod.open())
        papers::SendStudyTimeRecord(ctx, s.InstallSerial(), s.questionSubject);
}

void SetCurrentPaper(papers::PapersContext& ctx, const std::string& key) {
    // Setting the same key again must not send another record.
    if (ctx.session.paperKey == key) return;
    ctx.session.paperKey = key;
    Combo4_Change(ctx);
}

}  // namespace tavlen::papers
