#pragma once
// frmdajs: the answer-explanation popup ("答案解释") of the question on screen: the reference
// answer, the explanation and textbook page, the current paper and the question's answer track.
#include <string>

#include "common/codec/bank_text.h"
#include "pages/page_look.h"
#include "papers/papers_context.h"
#include "platform/browser/page_browser.h"

namespace tavlen::shell {

class Frmdajs {
  public:
    Frmdajs(papers::PapersContext& ctx, const common::BankTextCodec& codec)
        : ctx_(ctx), codec_(codec) {}

    // Form_Load: writes the page of the question on screen (txtbs) into WebBrowser1.
    void Form_Load(platform::browser::PageBrowser& webBrowser1, const pages::PageLook& look,
                   const std::string& pageScript);
    // The text before the answer track; "" when the question is not in the bank.
    std::string Text();

  private:
    papers::PapersContext& ctx_;
    const common::BankTextCodec& codec_;
};

}  // namespace tavlen::shell
