/*
 * Reads one INI value and tests whether its number equals 1.
 */
#include "pages/keypad/saved_keypad_option.h"

#include "common/settings/ini_file.h"
#include "common/util/numeric_value.h"

namespace tavlen::pages {

bool SavedKeypadOption(const std::string& iniPath) {
    return common::NumericValue(common::IniRead(iniPath, "xhqset", "jpkjj")) == 1;
}

}  // namespace tavlen::pages
