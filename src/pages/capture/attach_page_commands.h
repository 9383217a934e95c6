#pragma once
// Hosts a page browser with the two command objects of its window: CT and txta, both bound
// to the answer capture.
#include "pages/capture/answer_capture.h"
#include "pages/host/classhtml.h"
#include "pages/host/ha_form_handler.h"
#include "pages/host/hyper_app.h"
#include "platform/browser/page_browser.h"

namespace tavlen::pages {

// False when the host cannot take the browser.
bool AttachPageCommands(HyperApp& host, platform::browser::PageBrowser& browser, Classhtml& ct,
                        HAFormHandler& txta, AnswerCapture& capture);

}  // namespace tavlen::pages
