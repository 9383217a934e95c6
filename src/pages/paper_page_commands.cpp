/*
 * Registers six page commands by name, each a lambda that calls the method of the same name on the
 * paper commands; the integer argument is dropped except for zjsj, which passes it on.
 */
#include "pages/paper_page_commands.h"

namespace tavlen::pages {

void BindPaperCommands(Classhtml& ct, papers::PaperCommands& commands) {
    pages::BindCommand(ct, "ctcza", [&commands](int) { commands.ctcza(); });
    pages::BindCommand(ct, "CtWzst", [&commands](int) { commands.CtWzst(); });
    pages::BindCommand(ct, "czbsj", [&commands](int) { commands.czbsj(); });
    pages::BindCommand(ct, "zwmxdisp", [&commands](int) { commands.zwmxdisp(); });
    pages::BindCommand(ct, "czsj", [&commands](int) { commands.czsj(); });
    pages::BindCommand(ct, "zjsj", [&commands](int n) { commands.zjsj(n); });
}

}  // namespace tavlen::pages
