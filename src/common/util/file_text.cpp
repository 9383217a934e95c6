#include "common/util/file_text.h"

#include <fstream>
#include <iterator>

namespace tavlen::modpublic {

Result<std::string> ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Error{"cannot open " + path};
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return Error{"cannot read " + path};
    return bytes;
}

}  // namespace tavlen::modpublic
