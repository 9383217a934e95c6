#pragma once
// Turns a statement into its template: every literal (a quoted text, a number, NULL) becomes
// "?" and is kept as a parameter; ASCII letters outside literals are lower-cased, blank runs
// become one blank and blanks next to "(", ")", ",", "=" are dropped. Two statements that
// differ only in their literals have the same template.
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/value.h"
#include "platform/result.h"

namespace tavlen::standin {

struct SqlTemplate {
    std::string text;
    std::vector<platform::db::Value> params;
};

// An error for an unterminated text literal.
Result<SqlTemplate> MakeTemplate(std::string_view sql);

}  // namespace tavlen::standin
