#include "pages/host/page_command_table.h"

#include "platform/browser/ascii_case.h"

namespace tavlen::pages {
namespace {

constexpr auto kCT = CommandObjectKind::kClasshtml;
constexpr auto kTxta = CommandObjectKind::kHAFormHandler;

constexpr PageCommandSpec kTable[] = {
    // main test page: options, drop-downs, typed answers
    {"Geta", kCT, true},
    {"Getb", kCT, true},
    {"Getc", kCT, true},
    {"Getd", kCT, true},
    {"Gete", kCT, true},
    {"getcombo", kCT, true},
    {"Getjd", kTxta, true},
    {"ztxh", kTxta, true},
    {"Getjd_zt", kTxta, true},
    // main test page toolbar
    {"ct2", kCT, false},
    {"ct", kCT, false},
    {"jmfa1", kCT, false},
    {"czsj", kCT, false},
    // mark, note, feedback and rating icons
    {"Getbj", kCT, true},
    {"Getpz", kCT, true},
    {"Getfk", kCT, true},
    {"xjstlx", kCT, true},
    {"jhstlx", kCT, true},
    // practice page
    {"getth", kCT, true},
    {"geta2", kCT, true},
    {"Getb2", kCT, true},
    {"Getc2", kCT, true},
    {"Getd2", kCT, true},
    {"Gete2", kCT, true},
    {"getcombo2", kCT, true},
    {"Getjd_tklx", kCT, true},
    {"ztxhlx", kCT, true},
    {"Getjd_zt_tklx", kCT, true},
    // review page
    {"Getabfz", kCT, true},
    {"getziti_xh", kCT, true},
    {"Getziti", kCT, true},
    {"getcombo_fz", kCT, true},
    {"Getjd_fz", kTxta, true},
    {"Getjd_zt_A3", kTxta, true},
    // result page
    {"czbsj", kCT, false},
    {"zwmxdisp", kCT, false},
    {"ctcza", kCT, false},
    {"CtWzst", kCT, false},
    // question-kind settings pages
    {"txxztf", kCT, true},
    {"txset", kCT, true},
    {"txfzset", kCT, true},
    // recent papers, question choosers, study-progress report
    {"zjsj", kCT, true},
    {"thxx", kCT, true},
    {"xtjr", kCT, true},
    {"thxx2", kCT, true},
    {"xtjr2", kCT, true},
    {"kmjd", kCT, true},
};

}  // namespace

std::span<const PageCommandSpec> PageCommandTable() {
    return kTable;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return browser::AsciiEqualsIgnoreCase(a, b);
}

const PageCommandSpec* FindPageCommand(CommandObjectKind object, std::string_view name) {
    for (const auto& entry : kTable) {
        if (entry.object == object && EqualsIgnoreCase(entry.name, name)) return &entry;
    }
    return nullptr;
}

}  // namespace tavlen::pages
