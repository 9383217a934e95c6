/*
 * Searches the C++ files of the window folders for SQL in string literals and for calls of
 * database methods. CheckWindowSql gathers and sorts the paths and hands each file's text to
 * CheckSqlText, where Split separates the literals from the remaining code. LeadingVerb then
 * judges each literal, and a pattern is run over the code line by line. Both kinds of breach
 * report source line numbers, so Split has to keep every newline, even those inside comments and
 * literals.
 */
#include "layer-check/sql_check.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <regex>
#include <sstream>

namespace tavlen::layers {

namespace fs = std::filesystem;

namespace {

constexpr const char* kWindowFolders[] = {"src/shell", "src/app"};
constexpr const char* kVerbs[] = {"SELECT", "INSERT", "UPDATE", "DELETE", "REPLACE", "CREATE",
                                  "DROP",   "ALTER",  "PRAGMA", "ATTACH", "DETACH",  "VACUUM"};

// The verb a literal starts with (after blanks, a blank after it) when the literal is a
// statement: the verb in capitals, or in other case with a clause word (FROM, INTO, SET, WHERE,
// VALUES, TABLE, INDEX) after it, so that "update manifest refused" is a message, not SQL.
std::string LeadingVerb(const std::string& literal) {
    // The clause word needs a blank before it and a blank or the end after it, so "update offset"
    // does not match on "set".
    static const std::regex clause(R"re(\s(from|into|set|where|values|table|index)(\s|$))re",
                                   std::regex::icase);
    std::size_t i = 0;
    while (i < literal.size() && std::isspace(static_cast<unsigned char>(literal[i]))) ++i;
    std::size_t end = i;
    while (end < literal.size() && std::isalpha(static_cast<unsigned char>(literal[end]))) ++end;
    // A word that fills the whole literal, such as a button's "DELETE", is not a statement, nor is
    // one followed directly by punctuation.
    if (end == i || end == literal.size() ||
        !std::isspace(static_cast<unsigned char>(literal[end])))
        return "";
    const std::string word = literal.substr(i, end - i);
    std::string upper = word;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    for (const char* verb : kVerbs) {
        if (upper != verb) continue;
        // The rest is cut at end, not after it, because the pattern needs the blank before the
        // clause word: "Delete from t" leaves " from t" and gives "DELETE".
        if (word == upper || std::regex_search(literal.substr(end), clause)) return upper;
        return "";
    }
    return "";
}

struct Literal {
    int line;
    std::string text;
};

// The code without comments and literals (each literal kept as one blank), and the string
// literals with their lines.
void Split(const std::string& text, std::string& code, std::vector<Literal>& literals) {
    int line = 1;
    std::size_t i = 0;
    const std::size_t n = text.size();
    // Moves i forward to `to`, copying only the newlines it passes, so that code and line stay in
    // step with the source. An npos from a failed find is cut to n, which ends the scan.
    auto take = [&](std::size_t to) {
        for (std::size_t k = i; k < to && k < n; ++k)
            if (text[k] == '\n') {
                ++line;
                code += '\n';
            }
        i = std::min(to, n);
    };
    while (i < n) {
        const char c = text[i];
        if (c == '/' && i + 1 < n && text[i + 1] == '/') {
            // Stops on the newline itself; the last branch counts and copies it.
            take(text.find('\n', i));
        } else if (c == '/' && i + 1 < n && text[i + 1] == '*') {
            const std::size_t end = text.find("*/", i + 2);
            take(end == std::string::npos ? n : end + 2);
        } else if (c == 'R' && i + 1 < n && text[i + 1] == '"' &&
                   (i == 0 || !std::isalnum(static_cast<unsigned char>(text[i - 1])))) {
            // A raw string ends only at its own delimiter: R"re(a)re" is closed by )re", so quotes
            // and backslashes inside it are plain text. A letter or digit before the R means that
            // it ends a longer name.
            const std::size_t open = text.find('(', i + 2);
            if (open == std::string::npos) return;
            const std::string close = ")" + text.substr(i + 2, open - i - 2) + "\"";
            const std::size_t end = text.find(close, open + 1);
            literals.push_back(
                {line, text.substr(open + 1,
                                   end == std::string::npos ? std::string::npos : end - open - 1)});
            code += ' ';
            take(end == std::string::npos ? n : end + close.size());
        } else if (c == '"' ||
                   (c == '\'' &&
                    (i == 0 || !std::isalnum(static_cast<unsigned char>(text[i - 1]))))) {
            // The same test before a single quote keeps the digit separator in 1'000 from opening
            // a character literal. An unclosed quote ends at the line's end, so it cannot swallow
            // the lines below. Escapes stay undecoded in body, but the escaped character is
            // skipped as a possible closing quote.
            std::size_t k = i + 1;
            std::string body;
            while (k < n && text[k] != c && text[k] != '\n') {
                if (text[k] == '\\' && k + 1 < n) body += text[k++];
                body += text[k++];
            }
            // The line is recorded before take moves on, so it is the one where the literal opens.
            // Character literals are dropped.
            if (c == '"') literals.push_back({line, body});
            code += ' ';
            take(k + 1);
        } else {
            if (c == '\n') ++line;
            code += c;
            ++i;
        }
    }
}

}  // namespace

std::vector<std::string> CheckSqlText(const std::string& file, const std::string& text) {
    static const std::regex call(
        R"re((\.|->)\s*(Query|QueryValue|QueryTexts|Exec|Execute|Prepare)\s*\()re");
    std::string code;
    std::vector<Literal> literals;
    Split(text, code, literals);
    std::vector<std::string> breaches;
    for (const Literal& l : literals) {
        const std::string verb = LeadingVerb(l.text);
        if (!verb.empty())
            breaches.push_back("SQL in a window: " + file + ":" + std::to_string(l.line) +
                               " holds a " + verb + " statement");
    }
    // Searching the stripped code keeps a call named in a comment or a message from counting. A
    // line gives at most one such breach, for its first match.
    std::istringstream lines(code);
    std::string lineText;
    std::smatch m;
    for (int line = 1; std::getline(lines, lineText); ++line) {
        if (std::regex_search(lineText, m, call))
            breaches.push_back("SQL in a window: " + file + ":" + std::to_string(line) + " calls " +
                               m[2].str() + " on a database");
    }
    return breaches;
}

std::vector<std::string> CheckWindowSql(const fs::path& root) {
    std::vector<fs::path> files;
    for (const char* folder : kWindowFolders) {
        if (!fs::is_directory(root / folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const auto ext = entry.path().extension();
            if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp"))
                files.push_back(entry.path());
        }
    }
    // Directory iteration has no fixed order; sorting makes the report repeatable.
    std::sort(files.begin(), files.end());
    std::vector<std::string> breaches;
    for (const fs::path& path : files) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        for (auto& b : CheckSqlText(fs::relative(path, root).generic_string(), text.str()))
            breaches.push_back(std::move(b));
    }
    return breaches;
}

}  // namespace tavlen::layers
