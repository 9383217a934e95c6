#pragma once
// The windows hold no SQL: below src/shell and src/app no string literal starts with a SQL
// verb, and nothing calls Query, QueryValue, QueryTexts, Exec, Execute or Prepare. Statements
// belong to the stores of the layers below.
#include <filesystem>
#include <string>
#include <vector>

namespace tavlen::layers {

// Every breach in one file's text, one line each naming the file (relative path) and the line.
std::vector<std::string> CheckSqlText(const std::string& file, const std::string& text);

// Every breach in the .h and .cpp files below src/shell and src/app of root, in path order.
std::vector<std::string> CheckWindowSql(const std::filesystem::path& root);

}  // namespace tavlen::layers
