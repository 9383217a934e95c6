#pragma once
// The native answer controls of the simulated exam: five rows A to E, each with its letter
// label, frame, option button, check box and option pane, and the typed-answer box. Which of
// them show depends on the question's kind and on which options have text (Txdisp); which are
// ticked depends on the answer (xx). Pure state: the window draws it, nothing here records.
#include <array>
#include <string>

namespace tavlen::shell {

inline constexpr const char* kOptionsCaption = "备选答案";
inline constexpr const char* kTypedCaption = "输入答案";

struct OptionRow {
    bool letterVisible = false;  // RLabel1(i)
    bool frameVisible = true;    // Frame1(i)
    bool optionVisible = false;  // Option1 .. Option5
    bool checkVisible = false;   // checkaa .. Checkee
    bool paneVisible = true;     // txtaa .. txtee
    bool optionSelected = false;
    bool checkTicked = false;
};

struct AnswerControls {
    std::array<OptionRow, 5> rows;
    bool typedVisible = false;              // txtsr
    std::string typedText;                  // txtsr's text
    std::string caption = kOptionsCaption;  // RLabel2(1)
};

using OptionTexts = std::array<std::string, 5>;

// Txdisp: shows and hides the controls for a kind and its five option texts. A kind without
// option buttons or check boxes of its own (a compound or subjective kind) shows neither, so no
// control of an earlier question stays live, nor an empty frame; option A's pane shows only when
// A to D all have text, so it stays hidden in the typed-answer layout (only A has text), where A
// holds the reference answer.
void Txdisp(AnswerControls& c, const std::string& kind, const OptionTexts& texts);

// The true/false layout after Txdisp: letters, frames, option buttons and panes A and B only.
void JudgeLayout(AnswerControls& c);

// xx: ticks check box X exactly when the answer holds letter X, and selects the option button
// of the last such letter (one option button is selected at most); "T" selects the first and
// "F" the second. Sets nothing else.
void SetFromAnswer(AnswerControls& c, const std::string& answer);

// The letters of the ticked check boxes in the order A to E.
std::string TickedLetters(const AnswerControls& c);

}  // namespace tavlen::shell
