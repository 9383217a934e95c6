/*
 * Init comes first, so when the host refuses the browser nothing has been registered and neither
 * command object is bound to the capture.
 */
#include "pages/capture/attach_page_commands.h"

namespace tavlen::pages {

bool AttachPageCommands(HyperApp& host, platform::browser::PageBrowser& browser, Classhtml& ct,
                        HAFormHandler& txta, AnswerCapture& capture) {
    if (!host.Init(browser)) return false;
    host.AddObject("CT", ct);
    host.AddObject("txta", txta);
    BindAnswerCapture(ct, capture);
    BindAnswerCapture(txta, capture);
    return true;
}

}  // namespace tavlen::pages
