// layer-check <source tree>: lists every breach of the include and namespace rules and every SQL
// text in the windows; exit status 1 when there is one.
#include <cstdio>

#include "layer-check/layer_check.h"
#include "layer-check/namespace_check.h"
#include "layer-check/sql_check.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: layer-check <source tree>\n");
        return 2;
    }
    auto breaches = tavlen::layers::CheckIncludes(tavlen::layers::ReadIncludes(argv[1]));
    const auto names = tavlen::layers::CheckNamespaces(argv[1]);
    breaches.insert(breaches.end(), names.begin(), names.end());
    for (const auto& b : breaches) std::printf("%s\n", b.c_str());
    if (!breaches.empty())
        std::printf("%zu breaches of the source tree's rules\n", breaches.size());
    const auto sql = tavlen::layers::CheckWindowSql(argv[1]);
    for (const auto& b : sql) std::printf("%s\n", b.c_str());
    if (!sql.empty()) std::printf("%zu SQL texts in the windows\n", sql.size());
    return breaches.empty() && sql.empty() ? 0 : 1;
}
