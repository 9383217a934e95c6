/*
 * Loads, checks and stores the script that question pages use. PageScript decodes the file on
 * first use and then serves the kept text, while the checking functions read and decode separately
 * and never touch that copy. Writing goes the other way: line ends are unified, the text is
 * encoded, and the result replaces the file through a temporary one. Reader and writer must use
 * the same codec shift.
 */
#include "pages/page_script.h"

#include <filesystem>
#include <fstream>

#include "common/util/file_text.h"

namespace tavlen::pages {

const std::string& PageScript::Text() {
    // Once filled, text_ is not assigned again, so the returned reference stays valid as long as
    // this object does.
    if (!text_) {
        auto text = common::ReadAppTextFile(appPath_, kPageScriptFile);
        if (!text) {
            // The static string gives the reference something to point at while text_ stays unset.
            static const std::string none;
            return none;  // try again at the next page
        }
        text_ = codec_.jmDe(*text);
    }
    return *text_;
}

namespace {

// True when the script holds "function name(" (blanks allowed before the bracket).
bool DefinesFunction(std::string_view script, std::string_view name) {
    const std::string head = "function " + std::string(name);
    for (size_t at = script.find(head); at != std::string_view::npos;
         at = script.find(head, at + 1)) {
        // The bracket must follow the whole name: "function doselecttp(" does not count as a
        // definition of "doselect", and the search goes on behind it.
        size_t i = at + head.size();
        while (i < script.size() && (script[i] == ' ' || script[i] == '\t')) ++i;
        if (i < script.size() && script[i] == '(') return true;
    }
    return false;
}

// True when brackets pair up and no string or comment is left open.
bool Closed(std::string_view s) {
    // For "f(a[0])" this grows to "([" and shrinks back to empty. A closing bracket must match the
    // last entry, so "(]" fails at once.
    std::string open;  // the brackets still open, innermost last
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '/' && i + 1 < s.size() && s[i + 1] == '/') {
            i = s.find_first_of("\r\n", i);  // decoded lines end in CR
            // A line comment may end the script without a line break, so only the open brackets
            // decide here.
            if (i == std::string_view::npos) return open.empty();
        } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
            i = s.find("*/", i + 2);
            if (i == std::string_view::npos) return false;
            ++i;
        } else if (c == '\'' || c == '"' || c == '`') {
            // Brackets inside strings are skipped. A backslash also skips the character after it,
            // so an escaped quote does not end the string and an escaped line end may continue it;
            // otherwise only a backtick string may span lines.
            for (++i; i < s.size() && s[i] != c; ++i) {
                if (s[i] == '\\')
                    ++i;
                else if ((s[i] == '\n' || s[i] == '\r') && c != '`')
                    return false;
            }
            if (i >= s.size()) return false;
        } else if (c == '{' || c == '(' || c == '[') {
            open += c;
        } else if (c == '}' || c == ')' || c == ']') {
            const char want = c == '}' ? '{' : c == ')' ? '(' : '[';
            if (open.empty() || open.back() != want) return false;
            open.pop_back();
        }
    }
    return open.empty();
}

}  // namespace

Status CheckPageScriptText(std::string_view script) {
    if (script.empty()) return Error{"the page script is empty"};
    // Names are tested before brackets, so a script cut off early is reported by the first
    // function it lacks.
    for (const char* name : kPageScriptFunctions) {
        if (!DefinesFunction(script, name))
            return Error{std::string("the page script does not define ") + name};
    }
    if (!Closed(script)) return Error{"the page script is cut off or damaged"};
    return Status::Ok();
}

Status CheckPageScript(const std::string& appPath, int codecShift) {
    auto text = common::ReadAppTextFile(appPath, kPageScriptFile);
    if (!text) return Error{std::string("cannot read ") + kPageScriptFile + ": " + text.error()};
    return CheckPageScriptText(common::jmjm(codecShift).jmDe(*text));
}

std::string EncodePageScript(const std::string& plainUtf8, int codecShift) {
    std::string crlf;
    crlf.reserve(plainUtf8.size() + plainUtf8.size() / 16);
    for (size_t i = 0; i < plainUtf8.size(); ++i) {
        char c = plainUtf8[i];
        if (c == '\r') {
            crlf += "\r\n";
            // The LF of a CR LF pair is consumed with its CR; otherwise the pair would become two
            // line ends.
            if (i + 1 < plainUtf8.size() && plainUtf8[i + 1] == '\n') ++i;
        } else if (c == '\n') {
            crlf += "\r\n";
        } else {
            crlf += c;
        }
    }
    return common::jmjm(codecShift).JmEn(crlf);
}

Status WritePageScript(const std::string& appPath, const std::string& plainUtf8, int codecShift) {
    namespace fs = std::filesystem;
    fs::path target = fs::path(appPath) / kPageScriptFile;
    std::error_code ec;
    // The error code is not tested here; a folder that could not be made shows up when the
    // temporary file fails to open.
    fs::create_directories(target.parent_path(), ec);
    // JmEn gives ASCII text, the same bytes in GBK.
    std::string stored = EncodePageScript(plainUtf8, codecShift);
    // The temporary file lies beside the target, so the rename stays within one folder and
    // replaces the old script in one step. An error return before that leaves the old script in
    // place.
    fs::path temp = target;
    temp += ".new";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(stored.data(), static_cast<std::streamsize>(stored.size()));
        if (!out) return Error{"cannot write " + temp.string()};
    }
    fs::rename(temp, target, ec);
    if (ec) return Error{"cannot write " + target.string() + ": " + ec.message()};
    return Status::Ok();
}

}  // namespace tavlen::pages
