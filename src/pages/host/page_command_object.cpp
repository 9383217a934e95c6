#include "pages/host/page_command_object.h"

namespace tavlen::pages {

bool PageCommandObject::Bind(std::string_view command, PageCommandHandler handler) {
    const PageCommandSpec* spec = FindPageCommand(kind_, command);
    if (!spec) return false;
    if (handler) {
        handlers_[spec] = std::move(handler);
    } else {
        handlers_.erase(spec);
    }
    return true;
}

bool PageCommandObject::IsBound(std::string_view command) const {
    const PageCommandSpec* spec = FindPageCommand(kind_, command);
    return spec && handlers_.contains(spec);
}

bool PageCommandObject::Run(std::string_view command, int argument) {
    const PageCommandSpec* spec = FindPageCommand(kind_, command);
    if (!spec) return false;
    auto it = handlers_.find(spec);
    if (it == handlers_.end()) return false;
    // A copy: the handler may rebind its own command while it runs.
    PageCommandHandler handler = it->second;
    handler(argument);
    return true;
}

}  // namespace tavlen::pages
