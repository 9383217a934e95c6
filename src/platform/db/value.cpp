/*
 * Converts a stored value to the integer, real or text a caller asks for, choosing by the kind it
 * holds and never failing. Texts become numbers through LeadingNumber and reals become text
 * through FormatReal; a blob counts as 0 even if its bytes are digits, though asText returns them.
 */
#include "platform/db/value.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/whole_number.h"

namespace tavlen::platform::db {
namespace {

double LeadingNumber(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    s.remove_prefix(i);
    // from_chars accepts neither leading blanks nor a plus sign, so both are removed first: "
    // +12.5kg" gives 12.5. Text without a number, or one beyond double's range such as "1e999",
    // gives 0.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    double d = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), d);
    return ec == std::errc() ? d : 0.0;
}

std::string FormatReal(double d) {
    // Whole reals print without a fraction, 3.0 as "3". The 1e15 limit keeps the cast well inside
    // 64 bits.
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15) {
        return std::to_string(static_cast<std::int64_t>(d));
    }
    char buf[64];
    // Gives the shortest digits that read back as the same double, so 0.1 stays "0.1".
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, d);
    return std::string(buf, p);
}

}  // namespace

std::int64_t Value::asInt() const {
    switch (type()) {
        case Type::Null:
            return 0;
        case Type::Integer:
            return std::get<std::int64_t>(v_);
        case Type::Real:
            return ClampToWhole<std::int64_t>(std::get<double>(v_));
        case Type::Text:
            return ClampToWhole<std::int64_t>(LeadingNumber(std::get<std::string>(v_)));
        case Type::Blob:
            return 0;
    }
    return 0;
}

double Value::asReal() const {
    switch (type()) {
        case Type::Null:
            return 0;
        case Type::Integer:
            return static_cast<double>(std::get<std::int64_t>(v_));
        case Type::Real:
            return std::get<double>(v_);
        case Type::Text:
            return LeadingNumber(std::get<std::string>(v_));
        case Type::Blob:
            return 0;
    }
    return 0;
}

std::string Value::asText() const {
    switch (type()) {
        case Type::Null:
            return {};
        case Type::Integer:
            return std::to_string(std::get<std::int64_t>(v_));
        case Type::Real:
            return FormatReal(std::get<double>(v_));
        case Type::Text:
            return std::get<std::string>(v_);
        case Type::Blob:
            return std::get<BlobBytes>(v_).bytes;
    }
    return {};
}

const std::string& Value::bytes() const {
    // Static, because callers receive a reference.
    static const std::string empty;
    if (type() == Type::Text) return std::get<std::string>(v_);
    if (type() == Type::Blob) return std::get<BlobBytes>(v_).bytes;
    return empty;
}

}  // namespace tavlen::platform::db
