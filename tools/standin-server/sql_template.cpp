/*
 * Scans a statement once from left to right and splits it into a text with "?" marks and the
 * values they stand for, in the same order. MakeTemplate chooses by the current character between
 * a quoted text, a number, NULL, a word and anything else, and writes through Put, which keeps
 * case and blanks uniform. For example, "WHERE ID = 5" gives "where id=?" with the parameter 5.
 */
#include "sql_template.h"

#include <charconv>

#include "common/util/numeric_value.h"

namespace tavlen::standin {
namespace {

// Bytes from 0x80 up count as word characters, so a UTF-8 column name stays whole and the digit in
// 题型2 is not taken for a number.
bool IsWordChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
           (c >= '0' && c <= '9') || c == '_';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool IsTight(char c) {
    return c == '(' || c == ')' || c == ',' || c == '=';
}

// Appends c, keeping at most one blank and none next to a tight character.
void Put(std::string& out, char c) {
    // A blank is dropped at the start, after another blank and after a tight character.
    if (c == ' ') {
        if (!out.empty() && out.back() != ' ' && !IsTight(out.back())) out.push_back(' ');
        return;
    }
    // The blank before a tight character is already written, so it is taken back: in "id = 5" the
    // "=" removes the one after "id".
    if (IsTight(c) && !out.empty() && out.back() == ' ') out.pop_back();
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    out.push_back(c);
}

// word must be given in lower case. Only the end of the match is checked here, so that "nullable"
// is not NULL; the caller checks the start with wordStart.
bool MatchesWord(std::string_view sql, size_t i, std::string_view word) {
    if (sql.size() - i < word.size()) return false;
    for (size_t k = 0; k < word.size(); ++k) {
        char c = sql[i + k];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != word[k]) return false;
    }
    return i + word.size() == sql.size() || !IsWordChar(sql[i + word.size()]);
}

}  // namespace

Result<SqlTemplate> MakeTemplate(std::string_view sql) {
    SqlTemplate t;
    size_t i = 0;
    while (i < sql.size()) {
        const char c = sql[i];
        // Keeps digits and "null" inside a longer name from being read as literals. It also
        // decides on a minus: in "=-1" it belongs to the number, while in "a-1" it stays in the
        // text and the parameter is 1.
        const bool wordStart = i == 0 || !IsWordChar(sql[i - 1]);
        if (c == '\'') {
            std::string value;
            size_t j = i + 1;
            bool closed = false;
            while (j < sql.size()) {
                if (sql[j] == '\'') {
                    // A doubled quote is one quote within the text: 'it''s' gives the value it's.
                    if (j + 1 < sql.size() && sql[j + 1] == '\'') {
                        value.push_back('\'');
                        j += 2;
                        continue;
                    }
                    closed = true;
                    break;
                }
                value.push_back(sql[j++]);
            }
            if (!closed) return Error{"unterminated text literal"};
            t.params.emplace_back(std::move(value));
            Put(t.text, '?');
            i = j + 1;
        } else if (wordStart &&
                   (IsDigit(c) || (c == '-' && i + 1 < sql.size() && IsDigit(sql[i + 1])))) {
            size_t j = i + 1;
            while (j < sql.size() && IsDigit(sql[j])) ++j;
            bool real = false;
            if (j + 1 < sql.size() && sql[j] == '.' && IsDigit(sql[j + 1])) {
                real = true;
                ++j;
                while (j < sql.size() && IsDigit(sql[j])) ++j;
            }
            // The digits are copied and the scan resumes at the letter, where wordStart is false,
            // so the rest goes through as a word.
            if (j < sql.size() && IsWordChar(sql[j])) {  // e.g. "1abc": not a number
                while (i < j) Put(t.text, sql[i++]);
                continue;
            }
            const std::string number(sql.substr(i, j - i));
            if (real) {
                t.params.emplace_back(common::NumericValue(number));
            } else {
                std::int64_t n = 0;
                auto [p, ec] = std::from_chars(number.data(), number.data() + number.size(), n);
                // A whole number that does not fit in 64 bits fails the entire statement.
                if (ec != std::errc()) return Error{"number out of range"};
                t.params.emplace_back(n);
            }
            Put(t.text, '?');
            i = j;
        } else if (wordStart && MatchesWord(sql, i, "null")) {
            t.params.emplace_back(platform::db::Value::Null());
            Put(t.text, '?');
            i += 4;
        } else if (IsWordChar(c)) {
            while (i < sql.size() && IsWordChar(sql[i])) Put(t.text, sql[i++]);
        } else {
            Put(t.text, IsBlank(c) ? ' ' : c);
            ++i;
        }
    }
    while (!t.text.empty() && t.text.back() == ' ') t.text.pop_back();
    return t;
}

}  // namespace tavlen::standin
