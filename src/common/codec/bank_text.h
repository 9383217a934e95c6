#pragma once
// Stored bank texts and integrity tags. A stored text is Class1.md5En(jmjm.JmEn(text)) under the
// bank key, kept as raw bytes (a BLOB); a tag is Class1.md5En(subject & chapter & category)
// under the row's id as decimal text. The codec keeps its tables and the bank key's round keys
// for its lifetime.
#include <cstdint>
#include <string>
#include <string_view>

#include "common/codec/class1.h"
#include "common/codec/jmjm.h"
#include "platform/db/value.h"

namespace tavlen::common {

struct EditionProfile;

class BankTextCodec {
  public:
    explicit BankTextCodec(const EditionProfile& edition);
    BankTextCodec(std::string_view bankCipherKey, int codecShift, const Class1::Variant& variant);

    // The stored bytes of a plain UTF-8 text; "" for "".
    std::string Encode(std::string_view utf8) const;
    // The same as a BLOB value (an empty blob for "").
    platform::db::Value EncodeValue(std::string_view utf8) const;
    // The plain UTF-8 text of stored bytes; "" for "". LF and NUL characters are dropped.
    std::string Decode(std::string_view storedBytes) const;
    std::string Decode(const std::string& storedBytes) const {
        return Decode(std::string_view(storedBytes));
    }
    std::string Decode(const char* storedBytes) const {
        return Decode(std::string_view(storedBytes));
    }
    // NULL (and a number) gives "".
    std::string Decode(const platform::db::Value& stored) const;

    // The integrity tag of a row; a NULL column counts as "".
    std::string Tag(std::string_view subject, std::string_view chapter, std::string_view category,
                    std::int64_t id) const;
    // True when the tag deciphers (NULs dropped) to exactly subject & chapter & category.
    bool CheckTag(std::string_view tagBytes, std::string_view subject, std::string_view chapter,
                  std::string_view category, std::int64_t id) const;

    const jmjm& codec() const { return codec_; }
    const Class1& cipher() const { return cipher_; }

  private:
    jmjm codec_;
    Class1 cipher_;
    Class1::KeySchedule bankKey_;
};

// The stored form of a plain text under the bank key: "" for "".
std::string EncodeBankText(const BankTextCodec& codec, std::string_view text);

}  // namespace tavlen::common
