/*
 * Keeps handlers in a map keyed by the address of a command's table entry, which Bind, IsBound and
 * Run all find through FindPageCommand. Names that differ only in case therefore reach the same
 * handler, and a name missing for this object's kind makes each of them return false.
 */
#include "pages/host/page_command_object.h"

#include <stdexcept>
#include <string>

namespace tavlen::pages {

bool PageCommandObject::Bind(std::string_view command, PageCommandHandler handler) {
    const PageCommandSpec* entry = FindPageCommand(kind_, command);
    if (!entry) return false;
    if (handler) {
        handlers_[entry] = std::move(handler);
    } else {
        // Erasing keeps empty functions out of the map, so Run never calls one, which would throw
        // std::bad_function_call.
        handlers_.erase(entry);
    }
    return true;
}

bool PageCommandObject::IsBound(std::string_view command) const {
    const PageCommandSpec* entry = FindPageCommand(kind_, command);
    return entry && handlers_.contains(entry);
}

bool PageCommandObject::Run(std::string_view command, int argument) {
    const PageCommandSpec* entry = FindPageCommand(kind_, command);
    if (!entry) return false;
    auto it = handlers_.find(entry);
    if (it == handlers_.end()) return false;
    // A copy: the handler may rebind its own command while it runs.
    PageCommandHandler handler = it->second;
    handler(argument);
    return true;
}

void BindCommand(PageCommandObject& object, std::string_view command, PageCommandHandler handler) {
    if (!object.Bind(command, std::move(handler)))
        throw std::logic_error("no page command " + std::string(command) + " for this object");
}

}  // namespace tavlen::pages
