#pragma once
// A stored bank text deciphered and passed through the allow-list, ready for a page.
#include <string>

#include "common/codec/bank_text.h"
#include "pages/bank_html.h"
#include "platform/db/value.h"

namespace tavlen::pages {

inline std::string DecodeBankHtml(const common::BankTextCodec& codec,
                                  const platform::db::Value& stored) {
    return SanitizeBankHtml(codec.Decode(stored));
}

}  // namespace tavlen::pages
