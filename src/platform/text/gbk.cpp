#include "platform/text/gbk.h"

#include <errno.h>
#include <iconv.h>

#include <stdexcept>

namespace tavlen::platform::text {
namespace {

bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// The bytes that one "?" replaces at p when UTF-8 input cannot be converted: a whole
// well-formed character (one GBK lacks), or a lead byte with the continuation bytes that
// follow it, or a single stray byte. A valid character after the bad bytes is kept.
size_t Utf8SequenceLength(const char* p, size_t left) {
    const auto c = static_cast<unsigned char>(*p);
    const size_t n = (c >= 0xC2 && c <= 0xDF)   ? 2
                     : (c >= 0xE0 && c <= 0xEF) ? 3
                     : (c >= 0xF0 && c <= 0xF4) ? 4
                                                : 1;
    size_t k = 1;
    while (k < n && k < left && IsContinuation(static_cast<unsigned char>(p[k]))) ++k;
    return k;
}

// A lead byte with a valid trail byte is one (unknown) character; any other byte stands alone,
// so that a stray lead byte never swallows the character after it.
size_t GbkSequenceLength(const char* p, size_t left) {
    const auto c = static_cast<unsigned char>(*p);
    if (c < 0x81 || c > 0xFE || left < 2) return 1;
    const auto t = static_cast<unsigned char>(p[1]);
    return ((t >= 0x40 && t <= 0x7E) || (t >= 0x80 && t <= 0xFE)) ? 2 : 1;
}

class Converter {
  public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv_open failed");
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts; an unconvertible input sequence (length by skip) becomes "?".
    std::string Run(std::string_view in, size_t (*skip)(const char*, size_t)) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        std::string out;
        out.reserve(in.size() * 2 + 4);
        char* src = const_cast<char*>(in.data());
        size_t srcLeft = in.size();
        char buf[4096];
        while (srcLeft > 0) {
            char* dst = buf;
            size_t dstLeft = sizeof buf;
            size_t r = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
            out.append(buf, dst - buf);
            if (r == static_cast<size_t>(-1)) {
                if (errno == E2BIG) continue;
                // EILSEQ or EINVAL: replace one input character.
                size_t n = skip(src, srcLeft);
                src += n;
                srcLeft -= n;
                out.push_back('?');
            }
        }
        char* dst = buf;
        size_t dstLeft = sizeof buf;
        iconv(cd_, nullptr, nullptr, &dst, &dstLeft);
        out.append(buf, dst - buf);
        return out;
    }

  private:
    iconv_t cd_;
};

}  // namespace

std::string Utf8ToGbk(std::string_view utf8) {
    thread_local Converter conv("GBK", "UTF-8");
    return conv.Run(utf8, Utf8SequenceLength);
}

std::string GbkToUtf8(std::string_view gbk) {
    thread_local Converter conv("UTF-8", "GBK");
    return conv.Run(gbk, GbkSequenceLength);
}

}  // namespace tavlen::platform::text
