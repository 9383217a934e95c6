#pragma once
// A database value: NULL, integer, real, text or blob, kept apart.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace tavlen::platform::db {

class Value {
  public:
    enum class Type { Null, Integer, Real, Text, Blob };

    Value() = default;  // NULL
    Value(std::nullptr_t) {}
    Value(int v) : v_(static_cast<std::int64_t>(v)) {}
    Value(std::int64_t v) : v_(v) {}
    Value(double v) : v_(v) {}
    Value(bool v) : v_(static_cast<std::int64_t>(v ? 1 : 0)) {}
    Value(std::string text) : v_(std::move(text)) {}
    Value(std::string_view text) : v_(std::string(text)) {}
    Value(const char* text) : v_(std::string(text)) {}

    static Value Null() { return {}; }
    // Raw bytes stored as a BLOB; an empty blob is not NULL.
    static Value Blob(std::string bytes) {
        Value v;
        v.v_ = BlobBytes{std::move(bytes)};
        return v;
    }

    Type type() const { return static_cast<Type>(v_.index()); }
    bool isNull() const { return type() == Type::Null; }

    // Conversions in the manner of a loose variant: NULL gives 0 or "";
    // text gives its leading number; blob gives its bytes as text. asInt drops the fraction
    // and clamps a value beyond the 64-bit range.
    std::int64_t asInt() const;
    double asReal() const;
    std::string asText() const;
    // The bytes of a blob or text value; "" for NULL and numbers.
    const std::string& bytes() const;

    bool operator==(const Value& o) const = default;

  private:
    struct BlobBytes {
        std::string bytes;
        bool operator==(const BlobBytes&) const = default;
    };
    std::variant<std::monostate, std::int64_t, double, std::string, BlobBytes> v_;
};

}  // namespace tavlen::platform::db
