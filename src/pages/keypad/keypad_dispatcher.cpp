/*
 * Maps a key text to an answering action of one window. DispatchShortcutKey checks the guards and
 * calls the window's callbacks; option keys go through ChooseOption, which ticks the option in the
 * page with jpxz and then stores it. The answer keys also change the shared AnswerShowOptions, and
 * in a window with setsMainQuestionNumber the actions on a numbered question update the session.
 */
#include "pages/keypad/keypad_dispatcher.h"

#include "common/database/databases.h"
#include "common/util/numeric_value.h"
#include "pages/page_element_contract.h"
#include "pages/page_parts.h"
#include "pages/question_kinds.h"

namespace tavlen::pages {

std::string KeypadHelpLines() {
    return " - 键（上一题）\r\n + 键（下一题）\r\n 7 键（选择A）\r\n 8 键（选择B）\r\n"
           " 9 键（选择C）\r\n 4 键（选择D）\r\n 5 键（选择E）\r\n 0 键（显示答案）\r\n"
           " Del 键（隐藏答案）\r\n 1 键（试题标记或取消标记）\r\n 2 键（交卷）\r\n"
           " 3 键（打开批注）";
}

std::string KeypadHelpMessage() {
    return "对应数字小键盘：(题库测试模式下)\r\n\r\n" + KeypadHelpLines();
}

std::string KeypadTooltip() {
    return "对应数字小键盘：\r\n\r\n" + KeypadHelpLines();
}

KeypadDispatcher::KeypadDispatcher(papers::PapersContext& ctx, AnswerShowOptions& options,
                                   std::function<bool()> optionTicked, KeypadWindow window)
    : ctx_(ctx), options_(options), optionTicked_(std::move(optionTicked)), w_(std::move(window)) {}

// A missing inFront or optionTicked callback counts as false, which blocks the actions.
bool KeypadDispatcher::WindowAndTest() const {
    return w_.inFront && w_.inFront() && ctx_.session.TestRunning() && optionTicked_ &&
           optionTicked_();
}

bool KeypadDispatcher::Objective() const {
    return common::GetKindClass(ctx_.bank(), ctx_.session.questionKind) != kinds::kSubjectiveClass;
}

// Besides returning the number, limited to 0..1048576, this may store it in the session, so
// callers run it even when their callback is empty.
int KeypadDispatcher::QuestionOnScreen() {
    const int n = common::ClampedNumericValue<int>(ctx_.session.questionNumberText, 0, 1 << 20);
    if (w_.setsMainQuestionNumber) ctx_.session.mainQuestionNumber = n;
    return n;
}

bool KeypadDispatcher::DispatchShortcutKey(const std::string& text) {
    if (!optionTicked_ || !optionTicked_()) return false;
    static constexpr const char* kOptionKeys[] = {"7", "8", "9", "4", "5"};
    for (int i = 0; i < 5; ++i) {
        if (text == kOptionKeys[i]) return ChooseOption(i);
    }
    if (text == "-" || text == "+") {
        if (!WindowAndTest()) return false;
        // Moving on needs no objective question, unlike the actions below; the result is true even
        // when the callback is empty.
        auto& move = text == "-" ? w_.previous : w_.next;
        if (move) move();
        return true;
    }
    // Texts without an action leave here, before Objective looks up the kind's class.
    if (text != "1" && text != "2" && text != "3" && text != "0" && text != ".") return false;
    if (!WindowAndTest() || !Objective()) return false;
    if (text == "1") {
        const int n = QuestionOnScreen();
        if (w_.mark) w_.mark(n);
    } else if (text == "2") {
        if (w_.handIn) w_.handIn();
    } else if (text == "3") {
        const int n = QuestionOnScreen();
        if (w_.note) w_.note(n);
    } else if (text == "0") {
        if (w_.showAnswer) w_.showAnswer();
        options_.autoShow = false;
    } else {
        if (w_.hideAnswer) w_.hideAnswer();
        options_.autoShow = false;
    }
    return true;
}

bool KeypadDispatcher::ChooseOption(int i) {
    if (!WindowAndTest() || !Objective()) return false;
    const papers::TestSession& s = ctx_.session;
    // Indexes 2 and 3 are C and D, the keys "9" and "4", which a kJudge question refuses.
    if ((i == 2 || i == 3) && s.questionKind == kinds::kJudge) return false;
    if (i == 4 && s.noOptionE) return false;
    const auto id = parts::ToInt(s.questionId);
    if (id && common::CountSubQuestions(ctx_.bank(), *id) != 0) return false;
    const int n = QuestionOnScreen();
    jpxz(i, parts::kLetters[i]);
    if (w_.storeOption) w_.storeOption(i, n);
    return true;
}

void KeypadDispatcher::jpxz(int i, char letter) {
    if (!w_.page) return;
    const std::string shown =
        w_.page->ElementText(std::string(contract::kGivenAnswer)).value_or("");
    const std::string type = w_.page->ElementText(std::string(contract::kInputType)).value_or("");
    const std::string call = "ss=" + std::to_string(i) + ";ssz=";
    const std::string tail = ";ssza='" + std::string(1, letter) + "';check();";
    // A letter not yet in the shown answer is ticked: option 1 with letter B runs
    // "ss=1;ssz=1;ssza='B';check();". One already there is unticked with ssz=0, but not in a radio
    // group, where a second press leaves the page as it is.
    if (shown.find(letter) == std::string::npos) {
        (void)w_.page->RunScript(call + "1" + tail);
    } else if (type.find("radio") == std::string::npos) {
        (void)w_.page->RunScript(call + "0" + tail);
    }
}

}  // namespace tavlen::pages
