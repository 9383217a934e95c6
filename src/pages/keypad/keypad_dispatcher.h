#pragma once
// Keypad answering (DispatchShortcutKey and its twelve actions): one dispatcher for the main
// window and the advanced-review window, which differ only in the calls of the table below.
//   "7" "8" "9" "4" "5": option A..E    "-" / "+": previous / next question
//   "1": mark   "2": hand in   "3": note   "0": show the answer   ".": hide the answer
// Every action needs its window in front, a running test and the option "启用键盘快捷键做题";
// most also need an objective question, and the option keys a simple question with that option.
#include <functional>
#include <string>

#include "pages/display/answer_show_options.h"
#include "papers/papers_context.h"
#include "platform/browser/page_browser.h"

namespace tavlen::pages {

// The key lines of the option's help text, each ended by CR LF but the last.
std::string KeypadHelpLines();
// The message of the main window's box ("快捷键用法提示"): the help under its heading.
std::string KeypadHelpMessage();
// The tooltip of the review window's keypad box: the key lines under "对应数字小键盘：".
std::string KeypadTooltip();

// The calls in which the two windows differ.
struct KeypadWindow {
    platform::browser::PageBrowser* page =
        nullptr;                          // brw2 or txttma: the option is ticked there (jpxz)
    std::function<bool()> inFront;        // the window is the active window of the desktop
    bool setsMainQuestionNumber = false;  // the main window stores n as MainQuestionNumber
    // Stores option i (0..4 = A..E) of question n: Geta..Gete(n), or Getabfz(i + 1).
    std::function<void(int i, int n)> storeOption;
    std::function<void()> previous;    // SmartNetXpButton11_Click
    std::function<void()> next;        // SmartNetXpButton12_Click
    std::function<void(int n)> mark;   // Getbj(n), render n again (the review also swaps buttons)
    std::function<void()> handIn;      // buttjj_Click
    std::function<void(int n)> note;   // Getpz(n)
    std::function<void()> showAnswer;  // Classhtml.ct2
    std::function<void()> hideAnswer;  // Classhtml.ct
};

class KeypadDispatcher {
  public:
    // `optionTicked` reads frmMain.chkjp.
    KeypadDispatcher(papers::PapersContext& ctx, AnswerShowOptions& options,
                     std::function<bool()> optionTicked, KeypadWindow window);

    // DispatchShortcutKey: the action of the text, when the option is ticked. True when an
    // action passed its guards.
    bool DispatchShortcutKey(const std::string& text);
    // jpxz: ticks (or, for a check box, unticks) option i with letter L in the page.
    void jpxz(int i, char letter);

  private:
    bool WindowAndTest() const;
    bool Objective() const;
    bool ChooseOption(int i);
    int QuestionOnScreen();

    papers::PapersContext& ctx_;
    AnswerShowOptions& options_;
    std::function<bool()> optionTicked_;
    KeypadWindow w_;
};

}  // namespace tavlen::pages
