// The settings file (xhqset.ini and the other INI files): reads and a write into it.
#include <cstdio>

#include "common/settings/ini_file.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tavlen;
    const std::string path = fuzz::ScratchFile("set.ini", fuzz::Text(data, size));
    (void)common::IniRead(path, "xhqset", "skinz");
    (void)common::IniRead(path, "set", "ycgxxmlfileadd");
    (void)common::IniWrite(path, "xhqset", "zdz4", "12");
    (void)common::IniRead(path, "xhqset", "zdz4");
    std::remove(path.c_str());
    return 0;
}
