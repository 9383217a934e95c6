// Page commands: the address a page navigates to, its command text and the table look-up.
#include "fuzz_input.h"
#include "pages/host/page_command_table.h"
#include "pages/host/page_command_url.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tavlen::pages;
    const auto text = tavlen::fuzz::Text(data, size);
    (void)DecodePercentEscapes(text);
    const std::string command = CommandTextOfUrl(text).value_or("");
    for (const std::string_view t : {std::string_view(command), text}) {
        if (const auto parsed = ParsePageCommandText(t)) {
            (void)FindPageCommand(CommandObjectKind::kClasshtml, parsed->command);
            (void)FindPageCommand(CommandObjectKind::kHAFormHandler, parsed->command);
        }
    }
    return 0;
}
