/*
 * Reads whole files into memory and writes small ones, reporting a failure as an Error that names
 * the path. ReadAppTextFile goes through ReadFileBytes and then converts the bytes. The streams
 * are binary, so line ends and UTF-16 bytes pass unchanged.
 */
#include "common/util/file_text.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/text/gbk.h"
#include "platform/text/utf16.h"

namespace tavlen::common {

Result<std::string> ReadFileBytes(const std::string& path) {
    std::error_code ec;
    // On Linux a directory opens as a stream and fails only when read, so it is refused
    // beforehand; ec keeps the query from throwing.
    if (std::filesystem::is_directory(path, ec)) return Error{"cannot read " + path};
    std::ifstream in(path, std::ios::binary);
    if (!in) return Error{"cannot open " + path};
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return Error{"cannot read " + path};
    return bytes;
}

Result<std::string> ReadAppTextFile(const std::string& appPath, const std::string& relativePath) {
    std::string relative = relativePath;
    std::replace(relative.begin(), relative.end(), '\\', '/');
    auto bytes = ReadFileBytes(appPath + "/" + relative);
    if (!bytes) return Error{bytes.error()};
    return platform::text::GbkToUtf8(*bytes);
}

Status AppendLine(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::app);
    if (!out) return Error{"cannot open " + path};
    out << text << "\r\n";
    // Buffered text may reach the file only on close, so the stream is checked again afterwards.
    out.close();
    if (!out) return Error{"cannot write " + path};
    return {};
}

Status SaveUnicodeTextFile(const std::string& path, const std::string& text) {
    std::error_code ec;
    // A file that does not exist leaves ec clear, so a first save goes on.
    std::filesystem::remove(path, ec);
    if (ec) return Error{"cannot replace " + path + ": " + ec.message()};
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return Error{"cannot create " + path};
    out << "\xFF\xFE" << platform::text::Utf16LeBytes(platform::text::Utf8ToUtf16(text));
    out.close();
    if (!out) return Error{"cannot write " + path};
    return {};
}

}  // namespace tavlen::common
