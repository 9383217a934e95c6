#include "pages/paper_page_commands.h"

namespace tavlen::pages {

void BindPaperCommands(Classhtml& ct, papers::PaperCommands& commands) {
    ct.Bind("ctcza", [&commands](int) { commands.ctcza(); });
    ct.Bind("CtWzst", [&commands](int) { commands.CtWzst(); });
    ct.Bind("czbsj", [&commands](int) { commands.czbsj(); });
    ct.Bind("zwmxdisp", [&commands](int) { commands.zwmxdisp(); });
    ct.Bind("czsj", [&commands](int) { commands.czsj(); });
    ct.Bind("zjsj", [&commands](int n) { commands.zjsj(n); });
}

}  // namespace tavlen::pages
