// The local information pages built from the information file's entries.
// Input: head NUL id NUL title NUL content.
#include "fuzz_input.h"
#include "shell/info_pages/info_pages_html.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tavlen;
    const auto parts = fuzz::Parts(fuzz::Text(data, size), 4);
    const std::vector<shell::InfoEntry> entries{{parts[1], parts[2], parts[3]},
                                                {parts[2], parts[3], parts[1]}};
    (void)shell::RelatedMaterialPage(parts[0], "/tmp", entries);
    (void)shell::GuidePage(parts[0], "/tmp", entries);
    return 0;
}
