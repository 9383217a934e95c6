/*
 * Builds the points table from three setting texts, judging each text on its own, so one unusable
 * value falls back to its default without touching the other two.
 */
#include "papers/scoring_points.h"

#include <cmath>

#include "common/settings/ini_file.h"
#include "common/util/numeric_value.h"

namespace tavlen::papers {
namespace {

// A points value that is not a positive number (or too large for one) gives the default.
double PointsOr(std::string_view text, double fallback) {
    const double v = common::NumericValue(text);
    // NaN fails the first test and infinity the second, so both end at the fallback, as do 0 and
    // negatives: a parsed -2 for single choice gives 0.5.
    return v > 0 && std::isfinite(v) ? v : fallback;
}

}  // namespace

KindPoints KindPointsFromTexts(std::string_view dxtfz, std::string_view duoxtfz,
                               std::string_view pdtfz) {
    const KindPoints defaults;
    return KindPoints{
        .SingleChoicePoints = PointsOr(dxtfz, defaults.SingleChoicePoints),
        .MultiChoicePoints = PointsOr(duoxtfz, defaults.MultiChoicePoints),
        .TrueFalsePoints = PointsOr(pdtfz, defaults.TrueFalsePoints),
    };
}

KindPoints txfzRead(const std::string& iniPath) {
    return KindPointsFromTexts(common::IniRead(iniPath, "xhqset", "dxtfz"),
                               common::IniRead(iniPath, "xhqset", "duoxtfz"),
                               common::IniRead(iniPath, "xhqset", "pdtfz"));
}

}  // namespace tavlen::papers
