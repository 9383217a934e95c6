// layer-check <source tree>: lists every breach of the include rules; exit status 1 when there
// is one.
#include <cstdio>

#include "layer-check/layer_check.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: layer-check <source tree>\n");
        return 2;
    }
    const auto breaches = tavlen::layers::CheckIncludes(tavlen::layers::ReadIncludes(argv[1]));
    for (const auto& b : breaches) std::printf("%s\n", b.c_str());
    if (!breaches.empty()) std::printf("%zu breaches of the include rules\n", breaches.size());
    return breaches.empty() ? 0 : 1;
}
