/*
 * Feeds key events to the main window's keyboard poller and checks what they do to a running
 * chapter paper: the stored answer, the question number, the mark, the prompts and the page. A key
 * acts when it goes down, and its release lets it act again. The tests cover the key map, the
 * conditions that silence the keys, and the differences between question kinds. The last two check
 * the text of a key and the poller on their own, without a paper.
 */
#include "pages/keypad/keyboard_poller.h"
#include "pages/keypad/keypad_dispatcher.h"
#include "pages_fixture.h"

namespace tavlen::testing {
namespace {

using pages::PadKey;

class KeypadTest : public PagesTest {
  protected:
    // Both flags must be true for the keys to act; GuardsOfEveryKey shows that clearing either one
    // silences them.
    KeypadTest() {
        session.keypadOption = true;
        session.testPanelActive = true;
    }
    // A full press, down and up. Without the release, a second press of the same key would count
    // as a repeat and be dropped.
    void Press(char32_t code, bool keypad = true, bool inField = false) {
        poller.KeyDown({code, keypad}, inField);
        poller.KeyUp({code, keypad});
    }
    std::string Marked(std::int64_t id) {
        return papers::GetQuestionStudyField(ctx, "药学专业知识一", std::to_string(id),
                                             papers::StudyField::biaoji);
    }
    // Refers to the poller that root provides, so the keys take the same path as in the main
    // window. The base class is built first, so root already exists here.
    pages::KeyboardPoller& poller = root.mainPoller();
};

TEST_F(KeypadTest, TwelveKeysOnASingleChoiceQuestion) {
    // Five options are given so that key 5, which stands for E, has something to choose.
    auto first = Add(Question("单项选择题", "一", "B", {"甲", "乙", "丙", "丁", "戊"}));
    Add(Question("单项选择题", "二", "B"));
    std::vector<int> notes;
    root.SetNoteDialog([&](int n) { notes.push_back(n); });
    StartChapterPaper();
    ASSERT_TRUE(session.TestRunning());
    // Each option key stores its letter.
    const std::pair<char32_t, const char*> letters[] = {
        {U'7', "A"}, {U'8', "B"}, {U'9', "C"}, {U'4', "D"}, {U'5', "E"}};
    // On a single choice each letter replaces the one before: after 7 and 8 the sheet holds "B",
    // not "AB".
    for (auto [key, letter] : letters) {
        Press(key);
        EXPECT_EQ(Sheet(1), letter) << letter;
    }
    Press(U'1');
    EXPECT_EQ(Marked(first), "1");
    Press(U'3');
    EXPECT_EQ(notes, std::vector<int>{1});
    // Key 0 shows the folded part for the moment and leaves the autoShow option off. Y1Child
    // exists only while that part is folded, so its absence proves that it is shown.
    Press(U'0');
    EXPECT_FALSE(options.autoShow);
    EXPECT_FALSE(brw2.document().FindById("Y1Child"));  // shown inline
    Press(U'.');
    EXPECT_TRUE(brw2.document().FindById("Y1Child"));  // folded again
    Press(U'+');
    EXPECT_EQ(session.questionNumberText, "2");
    Press(U'-');
    EXPECT_EQ(session.questionNumberText, "1");
    // Keys outside the map do nothing.
    for (char32_t k : {U'6', U' ', U'A'}) Press(k, false);
    EXPECT_EQ(session.questionNumberText, "1");
    // Answering no keeps the test running, so key 2 has to ask before it hands in.
    prompt.yesNoAnswers = {false};
    Press(U'2');
    EXPECT_EQ(prompt.messages.back(), papers::kHandInQuestion);
    EXPECT_TRUE(session.TestRunning());
}

// Each guard is set alone while the others allow the keys, which proves that every condition is
// enough by itself to block them.
TEST_F(KeypadTest, GuardsOfEveryKey) {
    Add(Question("单项选择题", "一", "B"));
    Add(Question("单项选择题", "二", "B"));
    StartChapterPaper();
    struct Guard {
        const char* name;
        std::function<void()> set, reset;
    } guards[] = {
        {"option unticked", [&] { session.keypadOption = false; },
         [&] { session.keypadOption = true; }},
        {"another window in front", [&] { active = pages::ActiveWindow::Other; },
         [&] { active = pages::ActiveWindow::Main; }},
        {"test panel not shown", [&] { session.testPanelActive = false; },
         [&] { session.testPanelActive = true; }},
        {"review window open", [&] { session.reviewWindowOpen = true; },
         [&] { session.reviewWindowOpen = false; }},
        {"no test running", [&] { session.strip.startEnabled = true; },
         [&] { session.strip.startEnabled = false; }},
    };
    for (const Guard& g : guards) {
        g.set();
        // The keys stand for answering, moving on, marking and handing in. A hand-in that slipped
        // through would leave its question in prompt.messages.
        for (char32_t k : {U'7', U'+', U'1', U'2'}) Press(k);
        g.reset();
        EXPECT_EQ(Sheet(1), "") << g.name;
        EXPECT_EQ(session.questionNumberText, "1") << g.name;
        EXPECT_TRUE(prompt.messages.empty()) << g.name;
    }
    // The guards reset, the same keys act.
    Press(U'7');
    EXPECT_EQ(Sheet(1), "A");
}

TEST_F(KeypadTest, HeldKeyActsOnceAndBothDigitRowsCount) {
    // Three questions leave room for the two forward steps at the end, from 1 to 2 and from 2 to
    // 3.
    for (const char* stem : {"一", "二", "三"}) Add(Question("多项选择题", stem, "AB"));
    StartChapterPaper();
    // Held down: repeats are dropped until the key is let go.
    poller.KeyDown({U'7', true}, false);
    poller.KeyDown({U'7', true}, false);
    poller.KeyDown({U'7', true}, false);
    EXPECT_EQ(Sheet(1), "A");
    // Letting go ends the hold, so the 7 pressed further down counts as a new press.
    poller.KeyUp({U'7', true});
    // The main-row 8 counts as the keypad's; 7 again unticks A in the page and the answer.
    Press(U'8', false);
    // On a multiple choice the keys toggle their letters: 7 gave "A", 8 makes it "AB", and the
    // next 7 leaves "B".
    EXPECT_EQ(Sheet(1), "AB");
    Press(U'7', false);
    EXPECT_EQ(Sheet(1), "B");
    EXPECT_EQ(brw2.ElementChecked("ID_1_A@1"), false);
    // "=" is the key of "+".
    Press(U'=', false);
    EXPECT_EQ(session.questionNumberText, "2");
    Press(U'+', true);
    EXPECT_EQ(session.questionNumberText, "3");
}

TEST_F(KeypadTest, KeysTypedIntoATextFieldAreText) {
    auto subjective = Add(Question("简答题", "简述", "", {"参考"}));
    Add(Question("简答题", "二", "", {"参考"}));
    StartChapterPaper();
    // The paper opens at question 1, so the subjective question has to be there for the keys to
    // meet it.
    ASSERT_EQ(NumberOf(subjective), 1);
    // With the focus in a field the same keys belong to the answer being typed: no move to another
    // question and no hand-in prompt.
    for (char32_t k : {U'7', U'+', U'-', U'2'}) Press(k, false, /*inField=*/true);
    EXPECT_EQ(session.questionNumberText, "1");
    EXPECT_TRUE(prompt.messages.empty());
    // Outside the field "+" still moves from a subjective question; the option keys do not act.
    Press(U'7');
    EXPECT_EQ(Sheet(1), "");
    Press(U'+');
    EXPECT_EQ(session.questionNumberText, "2");
}

// The option keys follow the kind of question. True/false accepts only 7 and 8, for A and B; a
// letter without an option is ignored; and a compound question takes no option key at all.
TEST_F(KeypadTest, OptionGuardsByKind) {
    auto judge = Add(Question("判断题", "判断", "T"));
    auto noE = Add(Question("单项选择题", "无E", "A"));
    auto group = Add(Question("A3型题", "共用题干", "", {}));
    bank.AddSub(group, {.kind = "单项选择题", .stem = "子题", .key = "A"});
    StartChapterPaper();
    // The numbers are looked up because the order of adding questions need not be their order in
    // the paper.
    const int j = NumberOf(judge), s = NumberOf(noE), g = NumberOf(group);
    Show(j);
    Press(U'9');
    Press(U'4');
    EXPECT_EQ(Sheet(j), "");
    Press(U'7');
    EXPECT_EQ(Sheet(j), "A");
    Press(U'8');
    EXPECT_EQ(Sheet(j), "B");
    Show(s);
    Press(U'5');
    EXPECT_EQ(Sheet(s), "");
    Press(U'7');
    EXPECT_EQ(Sheet(s), "A");
    // A single choice already answered: the page keeps its option, the answer is stored again.
    Press(U'7');
    EXPECT_EQ(brw2.ElementChecked("ID_1_A@" + std::to_string(s)), true);
    EXPECT_EQ(Sheet(s), "A");
    Show(g);
    Press(U'7');
    EXPECT_EQ(Sheet(g), "");
}

// Caps lock matters for letters only. The main row's "=" counts as "+", so no shift is needed, and
// the Delete key gives the decimal point. A key without a text gives nullopt.
TEST(KeyTextTest, TableOfTexts) {
    struct Case {
        PadKey key;
        bool caps;
        std::optional<std::string> text;
    } cases[] = {
        {{U'A', false}, false, "a"},
        {{U'Z', false}, true, "Z"},
        {{U'7', false}, false, "7"},
        {{U'7', true}, false, "7"},
        {{U'=', false}, false, "+"},
        {{U'-', false}, false, "-"},
        {{U'.', true}, false, "."},
        {{U'.', false}, false, "."},
        {{pages::kKeyDelete, true}, false, "."},
        {{pages::kKeyBackspace, false}, false, "BD"},
        {{U'*', true}, false, "*"},
        {{U'`', false}, false, "`"},
        {{U' ', false}, false, " "},
        {{U'!', false}, false, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pages::KeyText(c.key, c.caps), c.text) << static_cast<int>(c.key.code);
}

// Caps lock delivers no text of its own, so got holds just the two letters: "q" before it and "Q"
// after.
TEST(KeyboardPollerTest, CapsLockOnlyFlipsTheCase) {
    std::vector<std::string> got;
    pages::KeyboardPoller p(
        [&](const std::string& t) {
            got.push_back(t);
            return true;
        },
        [] { return true; });
    p.KeyDown({U'Q', false}, false);
    p.KeyDown({pages::kKeyCapsLock, false}, false);
    // Q has to be released first, or its second press would be dropped as a repeat.
    p.KeyUp({U'Q', false});
    p.KeyDown({U'Q', false}, false);
    EXPECT_EQ(got, (std::vector<std::string>{"q", "Q"}));
    EXPECT_TRUE(p.caps());
}

}  // namespace
}  // namespace tavlen::testing
