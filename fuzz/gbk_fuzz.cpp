// GBK and UTF-8 both ways.
#include "fuzz_input.h"
#include "platform/text/gbk.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tavlen;
    const auto text = fuzz::Text(data, size);
    // The round trip feeds the encoder converted text; the last call feeds it raw bytes that may
    // not be UTF-8.
    const std::string utf8 = platform::text::GbkToUtf8(text);
    (void)platform::text::Utf8ToGbk(utf8);
    (void)platform::text::Utf8ToGbk(text);
    return 0;
}
