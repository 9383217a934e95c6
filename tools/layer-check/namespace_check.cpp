#include "layer-check/namespace_check.h"

#include <algorithm>
#include <fstream>
#include <regex>

namespace tavlen::layers {

namespace fs = std::filesystem;

namespace {

constexpr const char* kVocabulary[] = {"src/platform/result.h", "src/platform/whole_number.h"};

bool IsVocabulary(const std::string& file) {
    return std::find(std::begin(kVocabulary), std::end(kVocabulary), file) != std::end(kVocabulary);
}

// True when `name` is tavlen::<layer> or a namespace below it.
bool Follows(const std::string& name, const std::string& layer) {
    const std::string own = "tavlen::" + layer;
    return name == own || name.rfind(own + "::", 0) == 0;
}

// True when the block that opens before line `first` only declares classes of another folder
// ("class PageScript;") and closes.
bool DeclaresOnly(const std::vector<std::string>& lines, std::size_t first) {
    static const std::regex declaration(R"re(^\s*(class|struct)\s+\w+;\s*$)re");
    bool declared = false;
    for (std::size_t i = first; i < lines.size(); ++i) {
        if (lines[i].rfind("}", 0) == 0) return declared;
        if (lines[i].empty()) continue;
        if (!std::regex_match(lines[i], declaration)) return false;
        declared = true;
    }
    return false;
}

}  // namespace

std::vector<std::string> CheckNamespaces(const fs::path& root) {
    // A namespace opened at the start of a line; aliases ("namespace fs = ...") do not match.
    static const std::regex opened(R"re(^namespace\s+([A-Za-z_][\w:]*)\s*\{)re");
    std::vector<std::string> breaches;
    if (!fs::is_directory(root / "src")) return breaches;
    for (const auto& entry : fs::recursive_directory_iterator(root / "src")) {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        const auto file = fs::relative(entry.path(), root).generic_string();
        const auto rel = fs::relative(entry.path(), root / "src");
        if (rel.begin() == rel.end() || std::next(rel.begin()) == rel.end()) continue;
        const std::string layer = rel.begin()->string();
        std::ifstream in(entry.path());
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        std::smatch m;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (!std::regex_search(lines[i], m, opened)) continue;
            const std::string name = m[1];
            if (name.rfind("tavlen", 0) != 0) continue;  // a namespace nested in a tavlen one
            if (name == "tavlen" && IsVocabulary(file)) continue;
            if (Follows(name, layer) || DeclaresOnly(lines, i + 1)) continue;
            breaches.push_back("namespace " + name + " in " + file);
        }
    }
    std::sort(breaches.begin(), breaches.end());
    breaches.erase(std::unique(breaches.begin(), breaches.end()), breaches.end());
    return breaches;
}

}  // namespace tavlen::layers
