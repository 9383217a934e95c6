// A skin file (skin/*.she).
#include <cstdio>

#include "fuzz_input.h"
#include "platform/skin/skin.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The reader takes a path, so the bytes go through a file named after the process, keeping
    // parallel runs apart.
    const std::string path = tavlen::fuzz::ScratchFile("skin.she", tavlen::fuzz::Text(data, size));
    (void)tavlen::platform::skin::ReadSkinFile(path);
    std::remove(path.c_str());
    return 0;
}
