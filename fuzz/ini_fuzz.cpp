// The settings file (xhqset.ini and the other INI files): reads and a write into it.
#include <cstdio>

#include "common/settings/ini_file.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tavlen;
    const std::string path = fuzz::ScratchFile("set.ini", fuzz::Text(data, size));
    (void)modini::IniRead(path, "xhqset", "skinz");
    (void)modini::IniRead(path, "set", "ycgxxmlfileadd");
    (void)modini::IniWrite(path, "xhqset", "zdz4", "12");
    (void)modini::IniRead(path, "xhqset", "zdz4");
    std::remove(path.c_str());
    return 0;
}
