#pragma once
// The parts of a "_"-separated name such as a paper key.
#include <string>

#include "platform/ui/prompt.h"

namespace tavlen::common {

// Part n (from 0) of text split at every "_"; "" for "". An n outside the parts shows
// "下标越界[Tsplit]" and gives "".
std::string GetNamePart(const std::string& text, int n, platform::ui::Prompt& prompt);

}  // namespace tavlen::common
