#pragma once
// PageCommandTable: the fixed list of commands that pages may send, with the command object
// that runs each and whether it carries an integer. Nothing outside this table is ever run.
#include <span>
#include <string_view>

namespace tavlen::pages {

enum class CommandObjectKind { kClasshtml, kHAFormHandler };

// The generated pages that send commands; a window hosts some of them.
enum PageKind : unsigned {
    kMainTestPage = 1u << 0,
    kPracticePage = 1u << 1,
    kReviewPage = 1u << 2,
    kResultPage = 1u << 3,
    kKindSettingsPage = 1u << 4,
    kKindPointsPage = 1u << 5,
    kRecentPaperList = 1u << 6,
    kExamChooserList = 1u << 7,
    kQuestionChooserList = 1u << 8,
    kStudyProgressReport = 1u << 9,
};

struct PageCommandSpec {
    std::string_view name;  // the callback's name; matched without regard to case
    CommandObjectKind object;
    bool takesInteger;
    unsigned sentBy;  // PageKind bits: the pages that send it
};

std::span<const PageCommandSpec> PageCommandTable();

// The table entry of `name` for that object kind, or nullptr (names compared without case).
const PageCommandSpec* FindPageCommand(CommandObjectKind object, std::string_view name);

// ASCII comparison without regard to case.
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

}  // namespace tavlen::pages
