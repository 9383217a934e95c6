#pragma once
// The message of a launcher whose window is not part of the program yet.
namespace tavlen::shell {

inline constexpr const char* kNotAvailableYet = "此功能尚未提供（not available yet）。";

}  // namespace tavlen::shell
