#pragma once
// Binds the paper commands of the result, main test and recent-paper pages to a page's command
// object.
#include "pages/host/classhtml.h"
#include "papers/paper_commands.h"

namespace tavlen::pages {

// ctcza, CtWzst, czbsj, zwmxdisp, czsj and zjsj(n). The commands must outlive the bindings.
void BindPaperCommands(Classhtml& ct, papers::PaperCommands& commands);

}  // namespace tavlen::pages
