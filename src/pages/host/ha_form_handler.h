#pragma once
// HAFormHandler: the window's command object registered as "txta" (typed-answer forms). It
// reads form fields of the page of the host it was given.
#include <optional>
#include <string>

#include "pages/host/page_command_object.h"

namespace tavlen::pages {

class HyperApp;

class HAFormHandler : public PageCommandObject {
  public:
    // The host whose page the handler reads; it must outlive the handler.
    explicit HAFormHandler(HyperApp& host)
        : PageCommandObject(CommandObjectKind::kHAFormHandler), host_(host) {}

    HyperApp& host() const { return host_; }
    // The host's HyperApp::GetTextValue.
    std::string GetTextValue(int formIndex, const std::string& name) const;

    // The group item the form's submit button (ztxh) leaves for the form's own command.
    std::optional<int> PendingGroupItem;

  private:
    HyperApp& host_;
};

}  // namespace tavlen::pages
