#pragma once
// Stores the shipped page script (data/skin/public/style/answer.js of the source tree) in a
// program folder, in its stored form, as the build does for build/tavlen/.
#include <fstream>
#include <sstream>
#include <string>

#include "pages/page_script.h"
#include "platform/result.h"
#include "support/program_folder.h"

namespace tavlen::testing {

// The plain text of the shipped script; "" when it cannot be read.
inline std::string ShippedPageScriptText() {
    const std::string source = std::string(TAVLEN_SOURCE_DIR) + "/data/" + pages::kPageScriptFile;
    std::ifstream in(source, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline Status WriteShippedPageScript(const ProgramFolder& folder) {
    const std::string text = ShippedPageScriptText();
    if (text.empty()) return Error{"cannot read the shipped page script"};
    return pages::WritePageScript(folder.appPath(), text, folder.edition().CodecShift);
}

}  // namespace tavlen::testing
