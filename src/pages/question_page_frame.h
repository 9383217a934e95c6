#pragma once
// The QuestionPage frame shared by the question pages and the display preview: a print style
// that blanks printing, the head with the title and the page script, and the body with the
// display colours, the background picture and the key, selection and copy guards.
#include <string>
#include <string_view>

#include "pages/page_look.h"

namespace tavlen::pages {

enum class PageVariant { MainTest, Review, Practice, Preview };

// Everything up to and including the body's opening tag (and the noscript line where the
// variant has one); the renderer appends its content and QuestionPageEnd().
std::string QuestionPageStart(PageVariant variant, const PageLook& look,
                              std::string_view pageScript);
inline std::string_view QuestionPageEnd() {
    return "</body></html>";
}

// The style classes of the fold-outs (showchild shown, child hidden) and the answer texts.
std::string_view QuestionPageStyles();

}  // namespace tavlen::pages
