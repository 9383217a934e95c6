// The simulated exam's answer controls: the layout for a kind and its option texts, the
// controls from an answer, and the reference text and caption.
#include "shell/simexam/answer_controls.h"

#include <gtest/gtest.h>

#include "shell/simexam/reference_text.h"

namespace tavlen::shell {
namespace {

// Per row A..E: 'o' option button, 'c' check box, '-' neither; then the panes shown ('1'/'0').
struct LayoutCase {
    const char* kind;
    OptionTexts texts;
    const char* controls;
    const char* panes;
    bool typed;
};

std::string Controls(const AnswerControls& c) {
    std::string out;
    for (const OptionRow& r : c.rows) out += r.optionVisible ? 'o' : r.checkVisible ? 'c' : '-';
    return out;
}
std::string Panes(const AnswerControls& c) {
    std::string out;
    for (const OptionRow& r : c.rows) out += r.paneVisible ? '1' : '0';
    return out;
}

TEST(SimExamLayout, ControlsAndPanesFollowTheKindAndTheOptionTexts) {
    const LayoutCase cases[] = {
        {"单项选择题", {"甲", "乙", "丙", "丁", ""}, "oooo-", "11110", false},
        // Option A's text shows beside its button with three options too; D's pane is hidden.
        {"单项选择题", {"甲", "乙", "丙", "", ""}, "ooo--", "11100", false},
        {"多项选择题", {"甲", "乙", "丙", "丁", "戊"}, "ccccc", "11111", false},
        {"A1型题", {"甲", "乙", "丙", "丁", "戊"}, "ooooo", "11111", false},
        {"B1型题", {"甲", "乙", "", "", ""}, "oo---", "11000", false},
        // Only A has text: the typed box, and A (the reference answer) stays hidden.
        {"简答题", {"参考", "", "", "", ""}, "-----", "00000", true},
        {"单项选择题", {"参考", "", "", "", ""}, "-----", "00000", true},
        // Kinds without controls of their own show none.
        {"A4型题", {"甲", "乙", "丙", "丁", ""}, "-----", "11110", false},
        {"计算题", {"", "", "", "", ""}, "-----", "00000", false},
    };
    for (const LayoutCase& t : cases) {
        AnswerControls c;
        // Every control live before: nothing of an earlier question may stay.
        for (OptionRow& r : c.rows) r.optionVisible = r.checkVisible = true;
        Txdisp(c, t.kind, t.texts);
        EXPECT_EQ(Controls(c), t.controls) << t.kind << " " << t.texts[0] << t.texts[2];
        EXPECT_EQ(Panes(c), t.panes) << t.kind << " " << t.texts[2];
        EXPECT_EQ(c.typedVisible, t.typed) << t.kind;
        EXPECT_EQ(c.caption, t.typed ? kTypedCaption : kOptionsCaption) << t.kind;
    }
}

std::string Frames(const AnswerControls& c) {
    std::string out;
    for (const OptionRow& r : c.rows) out += r.frameVisible ? '1' : '0';
    return out;
}

TEST(SimExamLayout, NoEmptyFrameStaysAfterAnOptionQuestion) {
    const std::pair<const char*, OptionTexts> cases[] = {
        {"名词解释", {"参考", "", "", "", ""}},
        {"填空题", {"参考", "", "", "", ""}},
        {"单项选择题", {"参考", "", "", "", ""}},
        {"计算题", {"", "", "", "", ""}},
    };
    for (const auto& [kind, texts] : cases) {
        AnswerControls c;
        Txdisp(c, "多项选择题", {"甲", "乙", "丙", "丁", "戊"});
        ASSERT_EQ(Frames(c), "11111");
        Txdisp(c, kind, texts);
        EXPECT_EQ(Frames(c), "00000") << kind;
    }
    AnswerControls c;
    Txdisp(c, "单项选择题", {"甲", "乙", "丙", "", ""});
    EXPECT_EQ(Frames(c), "11100");
}

TEST(SimExamLayout, TrueFalseShowsTwoOptionButtons) {
    AnswerControls c;
    Txdisp(c, "判断题", {});
    JudgeLayout(c);
    EXPECT_EQ(Controls(c), "oo---");
    EXPECT_EQ(Panes(c), "11000");
    for (int i = 0; i < 5; ++i) EXPECT_EQ(c.rows[i].frameVisible, i < 2) << i;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(c.rows[i].letterVisible, i < 2) << i;
}

TEST(SimExamControls, AnAnswerTicksItsLettersAndSelectsOneOption) {
    struct Case {
        const char* answer;
        const char* ticked;  // check boxes
        int selected;        // option button, -1 none
    };
    const Case cases[] = {
        {"ACE", "ACE", 4}, {"T", "", 0},     {"F", "", 1},    {"B", "B", 1},
        {"", "", -1},      {"未做", "", -1}, {"AC", "AC", 2},
    };
    for (const Case& t : cases) {
        AnswerControls c;
        c.rows[3].checkTicked = c.rows[3].optionSelected = true;  // an earlier question's answer
        SetFromAnswer(c, t.answer);
        EXPECT_EQ(TickedLetters(c), t.ticked) << t.answer;
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(c.rows[i].optionSelected, i == t.selected) << t.answer << " " << i;
    }
}

TEST(SimExamReference, TextAndCaption) {
    EXPECT_EQ(ReferenceText("B", "解析   教材页码：第 12 页", "科_卷"),
              "参考答案：B<br>答案解释：解析   教材页码：第 12 页<br>当前试卷：科_卷");
    EXPECT_EQ(ReferenceText("B", "", "科_卷"), "参考答案：B<br>当前试卷：科_卷");
    EXPECT_EQ(ReferenceText("", "解析", "科_卷"), "");
    // The paper key is the candidate's own text: escaped.
    EXPECT_EQ(ReferenceText("A", "", "<b>卷"), "参考答案：A<br>当前试卷：&lt;b&gt;卷");

    EXPECT_EQ(ReferenceCaption("AC", true), "AC");
    EXPECT_EQ(ReferenceCaption("AC", false), kReferenceCaption);
    EXPECT_EQ(ReferenceCaption("", true), kExplanationCaption);
    EXPECT_EQ(ReferenceCaption("", false), kExplanationCaption);

    EXPECT_EQ(AnswerBlock(3, "#000000", "干", {"a", "b", "c", "d", ""}, "R"),
              "<font color='#000000'>3、干<br>A、a<br>B、b<br>C、c<br>D、d<br>E、<br>R</font>");
}

}  // namespace
}  // namespace tavlen::shell
