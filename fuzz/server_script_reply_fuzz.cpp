// A server script's text reply: GBK, fields cut at "*#".
#include "fuzz_input.h"
#include "online/server_script/server_text_reply.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto reply = tavlen::online::ServerTextReply::FromGbkBody(tavlen::fuzz::Text(data, size));
    (void)reply.IsError();
    (void)reply.Field(reply.size());
    return 0;
}
