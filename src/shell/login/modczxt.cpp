/*
 * Answers a fixed version text and decides from a given version and win7ts whether the hint shows.
 */
#include "shell/login/modczxt.h"

#include "common/util/numeric_value.h"

namespace tavlen::shell {

std::string GetOSVersion() {
    return kUnknownVersion;
}

// The comparison is strict: a version of exactly 5.1 gets no hint.
bool ShowsAdministratorHint(const std::string& windowsVersion, const std::string& win7ts) {
    return win7ts != "1" && common::NumericValue(windowsVersion) > 5.1;
}

}  // namespace tavlen::shell
