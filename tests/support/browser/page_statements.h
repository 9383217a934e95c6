#pragma once
// Reading the inline handlers of our own pages (onclick, onchange) without running them: the
// handler is split into statements, and each statement is recognised as one of a few forms.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavlen::platform::browser {

struct PageStatement {
    enum class Kind {
        kNavigate,     // location.href = '<url>' (also window./document.location.href, location =)
        kBadNavigate,  // location.href('<url>'): not a function in the browser; the handler stops
        kCall,         // name(arg, ...)
        kAssign,       // variable = expression
        kReturn,       // return expr, ...: the items are evaluated; `value` is the last one
        kOther,        // anything else (not simulated)
    };
    Kind kind = Kind::kOther;
    std::string name;               // called function or assigned variable
    std::string value;              // navigation URL, assigned expression or returned item
    std::vector<std::string> args;  // call arguments (raw text), or the returned items
    std::string text;               // the statement as written
};

// Splits at ";" and line breaks outside quotes and parentheses.
std::vector<std::string> SplitStatements(std::string_view script);
// Splits at top-level "," (call arguments, comma expressions).
std::vector<std::string> SplitTopLevel(std::string_view text, char separator);
PageStatement ParseStatement(std::string_view statement);
std::vector<PageStatement> ParseHandler(std::string_view script);

// The value of a JavaScript string literal ('...' or "..."); nullopt when the text is not one.
std::optional<std::string> StringLiteral(std::string_view text);

}  // namespace tavlen::platform::browser
