/*
 * Decides which answer controls a question shows and converts between an answer string and ticks,
 * all by rewriting an AnswerControls struct. Txdisp lays out the rows from the kind and the option
 * texts; for a true/false question JudgeLayout has to run after it, because it overrides the rows
 * Txdisp left hidden. SetFromAnswer fills the ticks and the selection, which neither layout
 * function touches, and TickedLetters reads the ticks back.
 */
#include "shell/simexam/answer_controls.h"

#include "pages/question_kinds.h"

namespace tavlen::shell {
namespace {

namespace k = pages::kinds;

// Kinds whose options show as letters and frames.
bool ShowsLetters(const std::string& kind) {
    return kind == k::kSingle || kind == k::kMultiple || kind == k::kA1 || kind == k::kA2 ||
           kind == k::kA3 || kind == k::kB1;
}
// Kinds answered with option buttons.
bool UsesOptions(const std::string& kind) {
    return kind == k::kSingle || kind == k::kJudge || kind == k::kA1 || kind == k::kA2 ||
           kind == k::kA3 || kind == k::kB1;
}
// Kinds answered with check boxes.
bool UsesChecks(const std::string& kind) {
    // True/false is listed here and among the option kinds; Txdisp lets option buttons win, so
    // only multiple choice ends up with check boxes.
    return kind == k::kMultiple || kind == k::kJudge;
}

}  // namespace

void Txdisp(AnswerControls& c, const std::string& kind, const OptionTexts& texts) {
    c.typedVisible = false;
    c.caption = kOptionsCaption;
    // True only when A has text and B to E are all empty, which marks the typed-answer layout.
    bool onlyA = !texts[0].empty();
    for (size_t i = 1; i < texts.size(); ++i) onlyA = onlyA && texts[i].empty();
    for (size_t i = 0; i < c.rows.size(); ++i) {
        OptionRow& r = c.rows[i];
        const bool has = !texts[i].empty();
        r.letterVisible = false;
        // A frame holds a letter and its answer control: a kind without them shows none.
        r.frameVisible = ShowsLetters(kind) ? has : kind == k::kJudge && r.frameVisible;
        if (ShowsLetters(kind)) r.letterVisible = has;
        r.optionVisible = UsesOptions(kind) && has;
        r.checkVisible = UsesChecks(kind) && !UsesOptions(kind) && has;
        if (kind == k::kJudge) r.checkVisible = false;
        // Option A's text shows whenever it has text, not only with A to D all filled.
        r.paneVisible = has && !(i == 0 && onlyA);
    }
    // Has to follow the loop, which may have turned on row A's button and frame for a kind with
    // letters.
    if (onlyA) {
        for (OptionRow& r : c.rows) r.optionVisible = r.checkVisible = r.frameVisible = false;
        c.typedVisible = true;
        c.caption = kTypedCaption;
    }
    if (kind == k::kJudge) {
        for (size_t i = 2; i < c.rows.size(); ++i) c.rows[i].frameVisible = false;
    }
}

void JudgeLayout(AnswerControls& c) {
    for (size_t i = 0; i < c.rows.size(); ++i) {
        OptionRow& r = c.rows[i];
        const bool shown = i < 2;
        r.letterVisible = r.frameVisible = r.optionVisible = r.paneVisible = shown;
        r.checkVisible = false;
    }
    c.typedVisible = false;
}

void SetFromAnswer(AnswerControls& c, const std::string& answer) {
    int selected = -1;
    // "BD" ticks B and D and leaves selected at 3, so only option D is selected; "T" gives 0 with
    // no box ticked. An empty answer keeps -1, which clears every row.
    for (size_t i = 0; i < c.rows.size(); ++i) {
        const char letter = static_cast<char>('A' + i);
        const bool has = answer.find(letter) != std::string::npos;
        c.rows[i].checkTicked = has;
        if (has || (i == 0 && answer == "T") || (i == 1 && answer == "F"))
            selected = static_cast<int>(i);
    }
    for (size_t i = 0; i < c.rows.size(); ++i)
        c.rows[i].optionSelected = static_cast<int>(i) == selected;
}

// Follows row order, not click order: ticking C and then A still gives "AC".
std::string TickedLetters(const AnswerControls& c) {
    std::string letters;
    for (size_t i = 0; i < c.rows.size(); ++i)
        if (c.rows[i].checkTicked) letters += static_cast<char>('A' + i);
    return letters;
}

}  // namespace tavlen::shell
