#pragma once
// "启用键盘快捷键做题" as saved in the settings file (INI jpkjj): the study windows restore the
// keypad option from it when they close.
#include <string>

namespace tavlen::pages {

// True when jpkjj holds 1; an empty, missing or other value gives false.
bool SavedKeypadOption(const std::string& iniPath);

}  // namespace tavlen::pages
