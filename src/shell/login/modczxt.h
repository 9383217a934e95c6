#pragma once
// The platform version the login's administrator hint looks at. There is no such hint on
// Linux: the version reader answers that it knows no version, so the hint never shows.
#include <string>

namespace tavlen::shell {

inline constexpr const char* kUnknownVersion = "Unknown System Version!!";

// Always kUnknownVersion here.
std::string GetOSVersion();

// The hint shows when the number value of the version is above 5.1 and win7ts is not "1".
bool ShowsAdministratorHint(const std::string& windowsVersion, const std::string& win7ts);

}  // namespace tavlen::shell
