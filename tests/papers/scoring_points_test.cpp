/*
 * Checks how the points per question kind are read, first from bare texts and then from an ini
 * file. A text that gives no positive number falls back to that kind's default: 0.5 for single
 * choice, 1 for multi choice and true/false.
 */
#include "papers/scoring_points.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/temp_dir.h"

namespace tavlen::papers {
namespace {

struct PointsCase {
    const char* text;
    double single, multi, trueFalse;  // the value read for each of the three keys
};

class KindPointsTest : public ::testing::TestWithParam<PointsCase> {};

// The same text is passed for all three kinds, so one case shows each kind's own default.
TEST_P(KindPointsTest, MissingEmptyGarbageOrZeroGivesTheDefault) {
    const auto& c = GetParam();
    const KindPoints p = KindPointsFromTexts(c.text, c.text, c.text);
    EXPECT_DOUBLE_EQ(p.SingleChoicePoints, c.single);
    EXPECT_DOUBLE_EQ(p.MultiChoicePoints, c.multi);
    EXPECT_DOUBLE_EQ(p.TrueFalsePoints, c.trueFalse);
}

// Leading blanks are skipped and text after the number is ignored, so "1.5分" reads as 1.5; a
// negative number counts as unusable.
INSTANTIATE_TEST_SUITE_P(Texts, KindPointsTest,
                         ::testing::Values(PointsCase{"", 0.5, 1, 1}, PointsCase{"0", 0.5, 1, 1},
                                           PointsCase{"0.0", 0.5, 1, 1},
                                           PointsCase{"abc", 0.5, 1, 1},
                                           PointsCase{"-2", 0.5, 1, 1}, PointsCase{"2", 2, 2, 2},
                                           PointsCase{" 0.25", 0.25, 0.25, 0.25},
                                           PointsCase{"1.5分", 1.5, 1.5, 1.5}));

TEST(KindPoints, ReadFromTheSettingsFile) {
    testing::TempDir dir;
    const std::string ini = dir.file("xhqset.ini");
    {
        // The inner block closes the stream, so the text is on disk before it is read; binary mode
        // writes the \r\n line ends as given.
        std::ofstream f(ini, std::ios::binary);
        f << "[xhqset]\r\nskinz=china.she\r\nduoxtfz=0\r\npdtfz=2\r\n";
    }
    const KindPoints p = txfzRead(ini);
    EXPECT_DOUBLE_EQ(p.SingleChoicePoints, 0.5);
    EXPECT_DOUBLE_EQ(p.MultiChoicePoints, 1);
    // Only pdtfz holds a usable value. The zero and the absent key give defaults, as does a file
    // that does not exist.
    EXPECT_DOUBLE_EQ(p.TrueFalsePoints, 2);

    const KindPoints missing = txfzRead(dir.file("none.ini"));
    EXPECT_DOUBLE_EQ(missing.SingleChoicePoints, 0.5);
    EXPECT_DOUBLE_EQ(missing.MultiChoicePoints, 1);
    EXPECT_DOUBLE_EQ(missing.TrueFalsePoints, 1);
}

}  // namespace
}  // namespace tavlen::papers
