#pragma once
// The practice page (frmTkLx.infoToWeb_zwb): 20 questions of the running paper on one page,
// each with its own inputs, icon row of record commands and fold-out answer block.
#include <array>
#include <map>
#include <optional>
#include <string>

#include "common/codec/bank_text.h"
#include "pages/capture/answer_capture.h"
#include "pages/display/display_settings.h"
#include "pages/page_look.h"
#include "pages/practice/practice_state.h"
#include "papers/papers_context.h"
#include "platform/browser/page_browser.h"

namespace tavlen::pages {

class PracticePage {
  public:
    PracticePage(papers::PapersContext& ctx, DisplaySettings& display,
                 const common::BankTextCodec& codec, AnswerCapture& capture, PracticeState& state);

    // Renders page state.page, `sl` questions a page, into the browser: the caption, the page
    // box, the study period and the check timer follow. Nothing happens past the last page.
    void infoToWeb_zwb(platform::browser::PageBrowser& browser, int sl);
    // The page text with every state change of a render but the write and what follows it;
    // nullopt when nothing is to be rendered.
    std::optional<std::string> BuildPage(int sl);

  private:
    // One question of the page as its parts are built.
    struct Question {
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
    std::string OneQuestion(const platform::db::Row& sheet, int i);
    std::string IconRow(const Question& q, int markImage);
    std::string OptionElement(const Question& q, char letter, const std::string& type);
    std::string ZiTi(const Question& q);
    std::string Dajsxs(const std::string& explanations, int th, int n);
    // The kind's class, read once a render.
    const std::string& KindClass(const std::string& kind);

    papers::PapersContext& ctx_;
    DisplaySettings& display_;
    const common::BankTextCodec& codec_;
    AnswerCapture& capture_;
    PracticeState& state_;
    PageLook look_;
    std::map<std::string, std::string> kindClasses_;
    bool trackFailed_ = false;  // a track failure of this render has been reported
};

}  // namespace tavlen::pages
