#pragma once
// The include rules of the source tree: the layers of src (platform < common < papers < pages <
// online < shell < app) include only their own layer and those below it; tests, tools and
// benchmarks include anything below app (tests/app and bench also app); nothing in src includes
// test or tool code; and no two files or folders include each other, directly or round a ring.
// A file and its header (x.h, x.cpp) count as one file.
#include <filesystem>
#include <string>
#include <vector>

namespace tavlen::layers {

struct Include {
    std::string from;  // the including file, relative to the tree's root ("src/papers/x.cpp")
    std::string to;    // the included file, resolved and relative to the root
};

// The quoted includes of every .h and .cpp below src, tests, tools and bench of root that
// resolve to a file of the tree: first beside the including file, then below src, tests and
// tools. Other includes (system and library headers) are left out.
std::vector<Include> ReadIncludes(const std::filesystem::path& root);

// Every breach of the rules, one line each, in a stable order; empty when there is none.
std::vector<std::string> CheckIncludes(const std::vector<Include>& includes);

}  // namespace tavlen::layers
