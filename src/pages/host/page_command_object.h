#pragma once
// A command object of the page host: one handler per command of PageCommandTable for its kind.
// Features bind the commands they implement; a command left unbound does nothing.
#include <functional>
#include <map>
#include <string_view>

#include "pages/host/page_command_table.h"

namespace tavlen::pages {

// Receives the command's integer (0 for commands that take none).
using PageCommandHandler = std::function<void(int argument)>;

class PageCommandObject {
  public:
    explicit PageCommandObject(CommandObjectKind kind) : kind_(kind) {}
    virtual ~PageCommandObject() = default;
    PageCommandObject(const PageCommandObject&) = delete;
    PageCommandObject& operator=(const PageCommandObject&) = delete;

    CommandObjectKind kind() const { return kind_; }

    // Binds (or, with an empty handler, unbinds) a command of this object's part of the table;
    // false for a name the table does not give this object.
    [[nodiscard]] bool Bind(std::string_view command, PageCommandHandler handler);
    bool IsBound(std::string_view command) const;
    // Runs the handler bound to the command; false when the name is not in the table or
    // nothing is bound.
    bool Run(std::string_view command, int argument);

  private:
    CommandObjectKind kind_;
    std::map<const PageCommandSpec*, PageCommandHandler> handlers_;
};

// Bind for the program's own command names: a name the table does not give the object is a
// fault of the program, thrown as std::logic_error so that it cannot pass unnoticed.
void BindCommand(PageCommandObject& object, std::string_view command, PageCommandHandler handler);

}  // namespace tavlen::pages
