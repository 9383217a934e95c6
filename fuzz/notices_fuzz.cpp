// Texts of the notice and account pages from the server: escaped notice texts, the notice
// setting, popup texts and the account page's dates.
// Input: text NUL date NUL title.
#include "fuzz_input.h"
#include "online/account/account_pages.h"
#include "online/notices/startup_notice.h"
#include "online/notices/unescape_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tavlen;
    const auto parts = fuzz::Parts(fuzz::Text(data, size), 3);
    (void)online::UnescapeText(parts[0]);
    (void)online::DispggValue(parts[0]);
    (void)online::NoticePopupText(parts[1], parts[2]);
    (void)online::AccountDateText(parts[1]);
    (void)online::BuildAccountPage(common::remote::AccountRow{parts[0], parts[1], parts[2]});
    return 0;
}
