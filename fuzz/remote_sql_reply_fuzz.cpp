// The remote SQL gateway's reply: field names, rows and count.
#include "common/remote_sql/remote_sql_wire.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto text = tavlen::fuzz::Text(data, size);
    (void)tavlen::common::remote::ParseRemoteSqlReply(text);
    (void)tavlen::common::remote::SplitRow(text);
    return 0;
}
