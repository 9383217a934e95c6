#pragma once
// Points per question kind, read once at start from the settings file.
#include <string>
#include <string_view>

namespace tavlen::papers {

struct KindPoints {
    // Single choice, A1 and A2 questions and one-letter elements of compound questions.
    double SingleChoicePoints = 0.5;
    // Multiple choice and several-letter elements of compound questions.
    double MultiChoicePoints = 1.0;
    double TrueFalsePoints = 1.0;
};

// The points from the three setting texts (dxtfz, duoxtfz, pdtfz); a missing, empty,
// non-numeric or zero value gives the default.
KindPoints KindPointsFromTexts(std::string_view dxtfz, std::string_view duoxtfz,
                               std::string_view pdtfz);

// frmMain.txfzRead: the points from xhqset.ini, section [xhqset].
KindPoints txfzRead(const std::string& iniPath);

}  // namespace tavlen::papers
