#include "pages/page_script.h"

#include <filesystem>
#include <fstream>

#include "common/util/file_text.h"

namespace tavlen::pages {

const std::string& PageScript::Text() {
    if (!text_) {
        auto text = modpublic::ReadAppTextFile(appPath_, kPageScriptFile);
        if (!text) {
            static const std::string none;
            return none;  // try again at the next page
        }
        text_ = codec_.jmDe(*text);
    }
    return *text_;
}

std::string EncodePageScript(const std::string& plainUtf8, int codecShift) {
    std::string crlf;
    crlf.reserve(plainUtf8.size() + plainUtf8.size() / 16);
    for (size_t i = 0; i < plainUtf8.size(); ++i) {
        char c = plainUtf8[i];
        if (c == '\r') {
            crlf += "\r\n";
            if (i + 1 < plainUtf8.size() && plainUtf8[i + 1] == '\n') ++i;
        } else if (c == '\n') {
            crlf += "\r\n";
        } else {
            crlf += c;
        }
    }
    return jmjm(codecShift).JmEn(crlf);
}

Status WritePageScript(const std::string& appPath, const std::string& plainUtf8, int codecShift) {
    namespace fs = std::filesystem;
    fs::path target = fs::path(appPath) / kPageScriptFile;
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    // JmEn gives ASCII text, the same bytes in GBK.
    std::string stored = EncodePageScript(plainUtf8, codecShift);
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
