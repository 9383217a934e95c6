#pragma once
// PageCommandTable: the fixed list of commands that pages may send, with the command object
// that runs each and whether it carries an integer. Nothing outside this table is ever run.
#include <span>
#include <string_view>

namespace tavlen::pages {

enum class CommandObjectKind { kClasshtml, kHAFormHandler };

struct PageCommandSpec {
    std::string_view name;  // the callback's name; matched without regard to case
    CommandObjectKind object;
    bool takesInteger;
};

std::span<const PageCommandSpec> PageCommandTable();

// The table entry of `name` for that object kind, or nullptr (names compared without case).
const PageCommandSpec* FindPageCommand(CommandObjectKind object, std::string_view name);

// ASCII comparison without regard to case.
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

}  // namespace tavlen::pages
