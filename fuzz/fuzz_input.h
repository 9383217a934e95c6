#pragma once
// Helpers of the fuzz targets: the input as text, cut into parts, and a scratch file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace tavlen::fuzz {

inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// The input cut at every NUL byte into at least n parts (missing parts are "").
inline std::vector<std::string> Parts(std::string_view text, size_t n) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t cut = text.find('\0', start);
        parts.emplace_back(text.substr(start, cut - start));
        if (cut == std::string_view::npos) break;
        start = cut + 1;
    }
    if (parts.size() < n) parts.resize(n);
    return parts;
}

// A file of this process in the temporary folder holding text; its path.
inline std::string ScratchFile(const std::string& name, std::string_view text) {
    const std::string path = "/tmp/tavlen-fuzz-" + std::to_string(::getpid()) + "-" + name;
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(text.data(), static_cast<std::streamsize>(text.size()));
    return path;
}

}  // namespace tavlen::fuzz
