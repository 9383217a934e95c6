#pragma once
// frmbj2: the question chooser of the main window and the review window. Its list page shows
// every question of the answer sheet with its state and mark; a row click describes the
// question, "打开" hands the number back through JumpToQuestion and closes the window.
// Question numbers from the page are taken only within the answer sheet.
#include <string>

#include "common/codec/bank_text.h"
#include "pages/display/display_settings.h"
#include "papers/papers_context.h"
#include "platform/browser/page_browser.h"

namespace tavlen::shell {

inline constexpr const char* kChooserHostFailed = "Error: Unable to initialize HyperApp";

// The opening of a chooser's list page up to its table: the list style of the skin and a body
// that refuses selection, copying and the context menu.
std::string ListPageOpening(const std::string& appPath);

class QuestionChooser {
  public:
    // list: the list page (xtweb); description: WebBrowser1.
    QuestionChooser(papers::PapersContext& ctx, pages::DisplaySettings& display,
                    const BankTextCodec& codec, browser::PageBrowser& list,
                    browser::PageBrowser& description)
        : ctx_(ctx), display_(display), codec_(codec), list_(list), description_(description) {}

    // Form_Load with the result of binding the list's page host; false (and the message) when
    // it could not be bound: the window stays empty.
    bool Form_Load(bool hostBound);
    // Unload: the open flag is cleared.
    void Form_Unload() { ctx_.session.questionChooserOpen = false; }
    // LoadTable: the list page; nothing while no paper is current.
    void LoadTable();
    // thxx2(n): the description of question n.
    void thxx2(int n);
    // xtjr2(n): JumpToQuestion = n; true when the window is to close.
    bool xtjr2(int n);

    // The list page's HTML (for LoadTable and tests); "" without a current paper.
    std::string ListPage();
    // The description page's text after the head; "" for a number outside the sheet.
    std::string Description(int n);

  private:
    int SheetRows();

    papers::PapersContext& ctx_;
    pages::DisplaySettings& display_;
    const BankTextCodec& codec_;
    browser::PageBrowser& list_;
    browser::PageBrowser& description_;
};

}  // namespace tavlen::shell
