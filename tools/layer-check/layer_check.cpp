/*
 * Collects the quoted includes of the project's sources and reports those that break the layer
 * order or close a cycle. ReadIncludes walks the disk and yields sorted pairs of paths relative to
 * the root. CheckIncludes works on such pairs alone, without touching the disk, and takes a file's
 * rank from its leading folders. It also builds one graph of files and one of folders and searches
 * both for rings. An empty result means that no rule is broken.
 */
#include "layer-check/layer_check.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <set>

namespace tavlen::layers {

namespace fs = std::filesystem;

namespace {

constexpr const char* kScanned[] = {"src", "tests", "tools", "bench"};
// bench is scanned but is no include root, so a header there is found only relative to the
// including file.
constexpr const char* kIncludeRoots[] = {"src", "tests", "tools"};
// The order is the rule: a position is a rank, from platform at 0 to app at 6, and a file may
// include its own rank or lower.
constexpr const char* kLayers[] = {"platform", "common", "papers", "pages",
                                   "online",   "shell",  "app"};
// Must stay equal to the position of "app" in kLayers when a layer is added or removed.
constexpr int kAppRank = 6;

std::vector<std::string> Parts(const std::string& path) {
    std::vector<std::string> parts;
    for (const auto& p : fs::path(path)) parts.push_back(p.string());
    return parts;
}

std::optional<int> LayerRank(const std::string& name) {
    for (int i = 0; i < static_cast<int>(std::size(kLayers)); ++i)
        if (name == kLayers[i]) return i;
    return std::nullopt;
}

// The highest layer of src a file may include; nullopt for a file in src outside the layers.
std::optional<int> Allowed(const std::string& file) {
    const auto parts = Parts(file);
    if (parts.size() < 2) return std::nullopt;
    // A file lying directly in src has its own name as second part, which is no layer, so it gets
    // nullopt.
    if (parts[0] == "src") return LayerRank(parts[1]);
    if (parts[0] == "bench") return kAppRank;
    if (parts[0] == "tests" && parts[1] == "app") return kAppRank;
    return kAppRank - 1;  // tests and tools: below app
}

bool InSrc(const std::string& file) {
    return Parts(file).front() == "src";
}

bool InTestsApp(const std::string& file) {
    const auto parts = Parts(file);
    return parts.size() > 2 && parts[0] == "tests" && parts[1] == "app";
}

// The file without its extension: a header and its .cpp are one node.
std::string Unit(const std::string& file) {
    // "src/common/a.h" and "src/common/a.cpp" both give "src/common/a".
    return (fs::path(file).parent_path() / fs::path(file).stem()).string();
}

std::string Folder(const std::string& file) {
    return fs::path(file).parent_path().string();
}

// The groups of nodes that reach each other (strongly connected, more than one node), each
// sorted, in order of their first node.
std::vector<std::vector<std::string>> Rings(
    const std::map<std::string, std::set<std::string>>& edges) {
    // Tarjan's algorithm: index is the order of first visit, low the smallest index known to be
    // reachable. For a and b including each other, a gets 0 and b gets 1, b's low drops to 0, and
    // both are popped as one group at a.
    std::map<std::string, int> index, low;
    std::set<std::string> onStack;
    std::vector<std::string> stack;
    std::vector<std::vector<std::string>> rings;
    int next = 0;
    std::function<void(const std::string&)> visit = [&](const std::string& v) {
        index[v] = low[v] = next++;
        stack.push_back(v);
        onStack.insert(v);
        if (auto it = edges.find(v); it != edges.end()) {
            for (const auto& w : it->second) {
                if (!index.count(w)) {
                    visit(w);
                    low[v] = std::min(low[v], low[w]);
                } else if (onStack.count(w)) {
                    // A visited node that has left the stack belongs to a finished group and must
                    // not lower this one's value.
                    low[v] = std::min(low[v], index[w]);
                }
            }
        }
        if (low[v] != index[v]) return;
        std::vector<std::string> group;
        std::string w;
        do {
            w = stack.back();
            stack.pop_back();
            onStack.erase(w);
            group.push_back(w);
        } while (w != v);
        if (group.size() > 1) {
            std::sort(group.begin(), group.end());
            rings.push_back(group);
        }
    };
    for (const auto& [v, targets] : edges)
        if (!index.count(v)) visit(v);
    std::sort(rings.begin(), rings.end());
    return rings;
}

std::string Joined(const std::vector<std::string>& names) {
    std::string text;
    for (const auto& n : names) text += (text.empty() ? "" : ", ") + n;
    return text;
}

}  // namespace

std::vector<Include> ReadIncludes(const fs::path& root) {
    static const std::regex quoted(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<Include> includes;
    for (const char* top : kScanned) {
        if (!fs::is_directory(root / top)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            const auto ext = entry.path().extension();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
            std::ifstream in(entry.path());
            std::string line;
            std::smatch m;
            while (std::getline(in, line)) {
                if (!std::regex_search(line, m, quoted)) continue;
                const std::string name = m[1];
                std::optional<fs::path> found;
                // The including file's own folder wins, then the roots in their listed order; the
                // first match is kept.
                if (fs::is_regular_file(entry.path().parent_path() / name))
                    found = entry.path().parent_path() / name;
                for (const char* base : kIncludeRoots)
                    if (!found && fs::is_regular_file(root / base / name))
                        found = root / base / name;
                // A quoted name that is not found in the project, such as a library header, is no
                // edge and is dropped.
                if (!found) continue;
                includes.push_back(
                    {fs::relative(entry.path(), root).generic_string(),
                     fs::relative(fs::weakly_canonical(*found), fs::weakly_canonical(root))
                         .generic_string()});
            }
        }
    }
    // Directory iteration has no fixed order, so sorting keeps the result the same from run to
    // run.
    std::sort(includes.begin(), includes.end(), [](const Include& a, const Include& b) {
        return std::tie(a.from, a.to) < std::tie(b.from, b.to);
    });
    return includes;
}

std::vector<std::string> CheckIncludes(const std::vector<Include>& includes) {
    std::vector<std::string> breaches;
    std::map<std::string, std::set<std::string>> units, folders;
    for (const auto& inc : includes) {
        const auto allowed = Allowed(inc.from);
        const auto toParts = Parts(inc.to);
        if (!allowed) {
            breaches.push_back("outside the layers: " + inc.from);
        } else if (InSrc(inc.from) && !InSrc(inc.to)) {
            breaches.push_back("src includes test or tool code: " + inc.from + " includes " +
                               inc.to);
        } else if (InSrc(inc.to)) {
            // A file in src/papers (rank 2) may include src/common (1), but including src/online
            // (4) is an upward include.
            const auto rank = toParts.size() > 1 ? LayerRank(toParts[1]) : std::nullopt;
            if (!rank)
                breaches.push_back("include from outside the layers: " + inc.from + " includes " +
                                   inc.to);
            else if (*rank > *allowed)
                breaches.push_back("upward include: " + inc.from + " includes " + inc.to);
        } else if (InTestsApp(inc.to) && !InTestsApp(inc.from)) {
            breaches.push_back("upward include: " + inc.from + " includes " + inc.to);
        }
        // Edges are recorded even for includes already reported. A .cpp including its own header
        // is the same unit and adds none.
        if (Unit(inc.from) != Unit(inc.to)) units[Unit(inc.from)].insert(Unit(inc.to));
        // Folders can form a ring when no files do: a/x includes b/y while b/z includes a/w.
        if (Folder(inc.from) != Folder(inc.to)) folders[Folder(inc.from)].insert(Folder(inc.to));
    }
    for (const auto& ring : Rings(units)) breaches.push_back("file cycle: " + Joined(ring));
    for (const auto& ring : Rings(folders)) breaches.push_back("folder cycle: " + Joined(ring));
    std::sort(breaches.begin(), breaches.end());
    // unique removes only neighbouring duplicates, hence the sort before it. A file outside the
    // layers is reported once for each of its includes and shrinks to one entry here.
    breaches.erase(std::unique(breaches.begin(), breaches.end()), breaches.end());
    return breaches;
}

}  // namespace tavlen::layers
