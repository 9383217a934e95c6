/*
 * Holds the command list as a constant array and looks entries up by object kind and name. The
 * array lives as long as the program, so the pointers from FindPageCommand stay valid and can
 * serve as map keys, as PageCommandObject uses them. The lookup compares neither the argument with
 * takesInteger nor the sending page with sentBy; a caller that needs those checks reads both from
 * the entry.
 */
#include "pages/host/page_command_table.h"

#include "platform/browser/ascii_case.h"

namespace tavlen::pages {
namespace {

constexpr auto kCT = CommandObjectKind::kClasshtml;
constexpr auto kTxta = CommandObjectKind::kHAFormHandler;

// A name may appear once per object kind, ignoring case: a second such row would never be found,
// because the search stops at the first match. sentBy is a bit mask, so kMainTestPage |
// kReviewPage is 1 | 4 = 5, and a page is tested with &.
constexpr PageCommandSpec kTable[] = {
    // main test page: options, drop-downs, typed answers
    {"Geta", kCT, true, kMainTestPage},
    {"Getb", kCT, true, kMainTestPage},
    {"Getc", kCT, true, kMainTestPage},
    {"Getd", kCT, true, kMainTestPage},
    {"Gete", kCT, true, kMainTestPage},
    {"getcombo", kCT, true, kMainTestPage},
    {"Getjd", kTxta, true, kMainTestPage},
    {"ztxh", kTxta, true, kMainTestPage | kReviewPage},
    {"Getjd_zt", kTxta, true, kMainTestPage},
    // main test page toolbar
    {"ct2", kCT, false, kMainTestPage},
    {"ct", kCT, false, kMainTestPage},
    {"jmfa1", kCT, false, kMainTestPage},
    {"czsj", kCT, false, kMainTestPage},
    // mark, note, feedback and rating icons
    {"Getbj", kCT, true, kMainTestPage | kPracticePage},
    {"Getpz", kCT, true, kMainTestPage | kPracticePage},
    {"Getfk", kCT, true, kPracticePage},
    {"xjstlx", kCT, true, kPracticePage},
    {"jhstlx", kCT, true, kPracticePage},
    // practice page
    {"getth", kCT, true, kPracticePage},
    {"geta2", kCT, true, kPracticePage},
    {"Getb2", kCT, true, kPracticePage},
    {"Getc2", kCT, true, kPracticePage},
    {"Getd2", kCT, true, kPracticePage},
    {"Gete2", kCT, true, kPracticePage},
    {"getcombo2", kCT, true, kPracticePage},
    {"Getjd_tklx", kCT, true, kPracticePage},
    {"ztxhlx", kCT, true, kPracticePage},
    {"Getjd_zt_tklx", kCT, true, kPracticePage},
    // review page
    {"Getabfz", kCT, true, kReviewPage},
    {"getziti_xh", kCT, true, kReviewPage},
    {"Getziti", kCT, true, kReviewPage},
    {"getcombo_fz", kCT, true, kReviewPage},
    {"Getjd_fz", kTxta, true, kReviewPage},
    {"Getjd_zt_A3", kTxta, true, kReviewPage},
    // result page
    {"czbsj", kCT, false, kResultPage},
    {"zwmxdisp", kCT, false, kResultPage},
    {"ctcza", kCT, false, kResultPage},
    {"CtWzst", kCT, false, kResultPage},
    // question-kind settings pages
    {"txxztf", kCT, true, kKindSettingsPage},
    {"txset", kCT, true, kKindSettingsPage},
    {"txfzset", kCT, true, kKindPointsPage},
    // recent papers, question choosers, study-progress report
    {"zjsj", kCT, true, kRecentPaperList},
    {"thxx", kCT, true, kExamChooserList},
    {"xtjr", kCT, true, kExamChooserList},
    {"thxx2", kCT, true, kQuestionChooserList},
    {"xtjr2", kCT, true, kQuestionChooserList},
    {"kmjd", kCT, true, kStudyProgressReport},
};

}  // namespace

std::span<const PageCommandSpec> PageCommandTable() {
    return kTable;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return platform::browser::AsciiEqualsIgnoreCase(a, b);
}

// Both fields must match: "getJD" finds the Getjd row for kHAFormHandler but gives nullptr for
// kClasshtml. The result points into the table, so the caller must not free it.
const PageCommandSpec* FindPageCommand(CommandObjectKind object, std::string_view name) {
    for (const auto& entry : kTable) {
        if (entry.object == object && EqualsIgnoreCase(entry.name, name)) return &entry;
    }
    return nullptr;
}

}  // namespace tavlen::pages
