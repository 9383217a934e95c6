#pragma once
// The question choosers: frmbj of the simulated exam, frmbj2 of the main window and the review
// window. The list page shows every question of the answer sheet with its state and mark; a row
// click describes the question, "打开" hands the number back through JumpToQuestion and closes
// the window. Question numbers from the page are taken only within the answer sheet.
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
// Exam: frmbj, whose page sends thxx and xtjr; Question: frmbj2, sending thxx2 and xtjr2.
enum class ChooserKind { Exam, Question };

// The page commands of a chooser's list page.
struct ChooserCommandNames {
    std::string describe;  // thxx / thxx2
    std::string choose;    // xtjr / xtjr2
};
ChooserCommandNames CommandNames(ChooserKind kind);

class QuestionChooser {
  public:
    // list: the list page (xtweb); description: WebBrowser1.
    QuestionChooser(papers::PapersContext& ctx, pages::DisplaySettings& display,
                    const common::BankTextCodec& codec, platform::browser::PageBrowser& list,
                    platform::browser::PageBrowser& description,
                    ChooserKind kind = ChooserKind::Question)
        : ctx_(ctx),
          display_(display),
          codec_(codec),
          list_(list),
          description_(description),
          kind_(kind) {}

    // Form_Load with the result of binding the list's page host; false (and the message) when
    // it could not be bound: the window stays empty.
    bool Form_Load(bool hostBound);
    // Unload: the open flag is cleared.
    void Form_Unload() { OpenFlag() = false; }
    // LoadTable: the list page; frmbj2 writes nothing while no paper is current.
    void LoadTable();
    // thxx2(n) (frmbj: thxx): the description of question n.
    void thxx2(int n);
    // xtjr2(n) (frmbj: xtjr): JumpToQuestion = n; true when the window is to close.
    bool xtjr2(int n);

    ChooserKind kind() const { return kind_; }
    // The list page's HTML (for LoadTable and tests); "" without a current paper (frmbj2).
    std::string ListPage();
    // The description page's text after the head; "" for a number outside the sheet.
    std::string Description(int n);

  private:
    int SheetRows();
    // ExamChooserOpen (frmbj) or QuestionChooserOpen (frmbj2).
    bool& OpenFlag() {
        return kind_ == ChooserKind::Exam ? ctx_.session.examChooserOpen
                                          : ctx_.session.questionChooserOpen;
    }

    papers::PapersContext& ctx_;
    pages::DisplaySettings& display_;
    const common::BankTextCodec& codec_;
    platform::browser::PageBrowser& list_;
    platform::browser::PageBrowser& description_;
    ChooserKind kind_;
};

}  // namespace tavlen::shell
