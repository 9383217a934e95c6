#pragma once
// The URL schemes of hosted pages. RegisterPageSchemes must run before the QApplication is
// made: "happ" (page commands, never loaded) and the scheme that serves written pages.
#include <QString>

namespace tavlen::app {

inline constexpr char kCommandScheme[] = "happ";
inline constexpr char kPageScheme[] = "tavlen-page";

void RegisterPageSchemes();

}  // namespace tavlen::app
