// The bank-text codec: stored texts and integrity tags from the bank file or the server, the
// page script's text codec, and the picture marks of deciphered texts.
// Input: stored bytes NUL subject NUL chapter NUL category.
#include "common/codec/bank_text.h"
#include "common/codec/jmjm.h"
#include "fuzz_input.h"
#include "pages/page_script.h"
#include "pages/picture_marks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tavlen;
    static const common::BankTextCodec codec("执业药师资格", 3,
                                             common::Class1::Variant{13, 10, false});
    const auto parts = fuzz::Parts(fuzz::Text(data, size), 4);
    const std::string text = codec.Decode(parts[0]);
    (void)codec.CheckTag(parts[0], parts[1], parts[2], parts[3], 7);
    (void)codec.Encode(parts[1]);
    (void)codec.codec().jmDe(parts[0]);
    (void)codec.codec().JmEn(parts[1]);
    (void)pages::SplitImageMarkup(text);
    (void)pages::SplitImageMarkup(parts[1]);
    (void)pages::CheckPageScriptText(parts[0]);
    return 0;
}
