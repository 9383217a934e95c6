#pragma once
// One question of the practice page as its parts are built (the renderer's own type).
#include <array>
#include <string>

#include "pages/practice/practice_page.h"

namespace tavlen::pages {

struct PracticePage::Question {
    int th = 0;            // number on the paper
    int i = 0;             // position on the page
    std::string bs;        // bank id
    std::string kind;      // 单多判
    std::string key;       // K as letters, escaped
    std::string shownKey;  // the key as the answer cell shows it
    std::string given;     // G: the last answer to the question
    std::string sheet;     // the answer sheet's 正确项
    std::string marked;    // study field biaoji ("1" = marked)
    std::string note;      // study field bj
    std::array<std::string, 5> options;
};

}  // namespace tavlen::pages
