/*
 * Checks the picking of one part, counted from 0, out of a name split at "_". An index outside the
 * parts gives an empty text and one message on the prompt.
 */
#include "common/util/name_part.h"

#include <gtest/gtest.h>

#include "support/fake_ui.h"

namespace tavlen::common {
namespace {

TEST(GetNamePartTest, PartsAndOutOfRange) {
    struct Case {
        const char* text;
        int n;
        const char* part;
        // An empty part inside the range, as in "a__c", gives no message, and neither does an
        // empty text with index 5.
        bool message;
    } cases[] = {
        {"综合试卷_药学专业知识一_3", 0, "综合试卷", false},
        {"综合试卷_药学专业知识一_3", 1, "药学专业知识一", false},
        {"综合试卷_药学专业知识一_3", 2, "3", false},
        {"a__c", 1, "", false},
        {"a_", 1, "", false},
        {"abc", 0, "abc", false},
        {"a_b", 2, "", true},
        {"a_b", -1, "", true},
        {"", 5, "", false},
    };
    for (const auto& c : cases) {
        // A new prompt for each case, so messages do not add up.
        testing::FakePrompt prompt;
        EXPECT_EQ(common::GetNamePart(c.text, c.n, prompt), c.part) << c.text << " " << c.n;
        if (c.message) {
            ASSERT_EQ(prompt.messages.size(), 1u) << c.text;
            EXPECT_TRUE(prompt.messages[0].ends_with("[Tsplit]"));
        } else {
            EXPECT_TRUE(prompt.messages.empty()) << c.text;
        }
    }
}

}  // namespace
}  // namespace tavlen::common
