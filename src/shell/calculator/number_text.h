#pragma once
// The calculator's number texts: a leading blank for values of 0 or more, a minus sign
// otherwise, no zero before the decimal point (" .5"), up to the given number of significant
// digits, and exponent form ("1E+20", "1E-05") for very large or small magnitudes.
#include <string>

namespace tavlen::shell {

std::string CalculatorNumberText(double value, int significantDigits = 15);

}  // namespace tavlen::shell
