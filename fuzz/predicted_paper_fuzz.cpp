// The predicted-paper reply (a DataPool document in GBK).
#include "fuzz_input.h"
#include "online/predicted/predicted_paper_xml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)tavlen::online::ReadPredictedPaper(tavlen::fuzz::Text(data, size));
    return 0;
}
