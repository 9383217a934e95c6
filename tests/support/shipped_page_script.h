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

inline Status WriteShippedPageScript(const ProgramFolder& folder) {
    const std::string source = std::string(TAVLEN_SOURCE_DIR) + "/data/" + pages::kPageScriptFile;
    std::ifstream in(source, std::ios::binary);
    if (!in) return Error{"cannot read " + source};
    std::ostringstream text;
    text << in.rdbuf();
    return pages::WritePageScript(folder.appPath(), text.str(), folder.edition().CodecShift);
}

}  // namespace tavlen::testing
