/*
 * Checks two texts built from the sub-questions of one bank question: the stems with their
 * lettered options, and the reference answers of the subjective ones. Both number the
 * sub-questions by ascending id.
 */
#include "pages/sub_question_texts.h"

#include "pages_fixture.h"

namespace tavlen::testing {
namespace {

class SubQuestionTextsTest : public PagesTest {};

TEST_F(SubQuestionTextsTest, StemsOptionsAndReferenceAnswersNumberedBySubQuestionId) {
    auto parent = Add(Question("A3型题", "共用题干", "", {}));
    TestQuestion later = Question("单项选择题", "第二问", "B", {"a", "b", "c", "d", "e"});
    later.id = parent + 20;
    TestQuestion first = Question("单项选择题", "第一问", "A");
    first.id = parent + 10;
    // Option A is empty, so no options are listed at all, even though B holds x.
    TestQuestion bare = Question("单项选择题", "无选项", "A", {"", "x"});
    bare.id = parent + 30;
    // For this kind the first option holds the reference answer, so the question text shows just
    // the stem.
    TestQuestion essay = Question("简答题", "论述", std::nullopt, {"参考<script>x</script>"});
    essay.id = parent + 40;
    essay.explanation = "要点";
    bank.AddSub(parent, later);  // inserted first, numbered by id
    bank.AddSub(parent, first);
    bank.AddSub(parent, bare);
    bank.AddSub(parent, essay);

    EXPECT_EQ(pages::BuildSubQuestionsText(dbs.bank, bank.codec(), std::to_string(parent)),
              "<br>(1)第一问<br>A、甲<br>B、乙<br>C、丙<br>D、丁<br>"
              "<br>(2)第二问<br>A、a<br>B、b<br>C、c<br>D、d<br>E、e<br>"
              "<br>(3)无选项<br>"
              "<br>(4)论述<br>");
    // The essay keeps its number 4 although it stands alone here, and the script element is
    // dropped together with its content.
    EXPECT_EQ(pages::BuildSubjectiveAnswersText(dbs.bank, bank.codec(), std::to_string(parent)),
              "<br>(4)参考<br>要点");
    EXPECT_EQ(pages::BuildSubQuestionsText(dbs.bank, bank.codec(), "999999"), "");
}

}  // namespace
}  // namespace tavlen::testing
