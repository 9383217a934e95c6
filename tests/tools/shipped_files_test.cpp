// Every local file that the program names (a tab's page, a page's picture or style, a chooser's
// list style) is shipped in the built program folder. The names are read from the program's
// own sources, so a file named by new code is checked without this test changing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace tavlen::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kProgramFolder = fs::path(TAVLEN_BINARY_DIR) / "tavlen";

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The string literals of the sources under src/, with "\\" written as "/".
std::vector<std::pair<std::string, std::string>> Literals() {
    std::vector<std::pair<std::string, std::string>> out;
    const std::regex literal(R"re("((?:[^"\\\n]|\\.)*)")re");
    for (const auto& e : fs::recursive_directory_iterator(fs::path(TAVLEN_SOURCE_DIR) / "src")) {
        const auto ext = e.path().extension();
        if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        // Comment lines name files only as examples.
        std::string text;
        std::istringstream lines(ReadFile(e.path()));
        for (std::string line; std::getline(lines, line);) {
            const auto first = line.find_first_not_of(" \t");
            if (first == std::string::npos || line.compare(first, 2, "//") != 0)
                text += line + "\n";
        }
        for (std::sregex_iterator m(text.begin(), text.end(), literal), end; m != end; ++m) {
            std::string s = (*m)[1].str();
            for (std::size_t at; (at = s.find("\\\\")) != std::string::npos;) s.replace(at, 2, "/");
            out.emplace_back(fs::relative(e.path(), TAVLEN_SOURCE_DIR).string(), s);
        }
    }
    return out;
}

// Every file name under the program folder.
std::set<std::string> ShippedNames() {
    std::set<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(kProgramFolder))
        if (e.is_regular_file()) names.insert(e.path().filename().string());
    return names;
}

TEST(ShippedFiles, EveryFileNamedUnderHelpOrSkinIsInTheProgramFolder) {
    ASSERT_TRUE(fs::is_directory(kProgramFolder / "help")) << kProgramFolder;
    const std::regex path(
        R"((?:^|[/"'])((?:help|skin)/[^"'<>()*\s]+\.(?:html|dat|gif|jpg|png|js|she)))");
    // The pages the information tabs write for themselves at run time.
    const std::set<std::string> written = {"help/tmp.html", "help/zn.html"};
    std::set<std::string> checked;
    for (const auto& [file, text] : Literals()) {
        for (std::sregex_iterator m(text.begin(), text.end(), path), end; m != end; ++m) {
            const std::string relative = (*m)[1].str();
            checked.insert(relative);
            if (written.contains(relative)) continue;
            EXPECT_TRUE(fs::is_regular_file(kProgramFolder / relative))
                << relative << " (named in " << file << ")";
        }
    }
    // The names the tabs, the choosers and the help tab depend on are among those read.
    for (const char* must : {"help/zxbzzq.html", "help/mr.html", "skin/xtcss/xtcssjs.dat",
                             "skin/xtcss/1.jpg", "skin/xtcss/2.jpg", "skin/xtcss/icon-check.gif"})
        EXPECT_TRUE(checked.contains(must)) << must;
}

TEST(ShippedFiles, EveryPictureAPageNamesByItselfIsShipped) {
    // Pictures the page writers join to a folder at run time ("标记试题.gif").
    const std::regex picture(R"(^[^/\s<>'"=*]+\.(?:gif|jpg)$)");
    const std::set<std::string> shipped = ShippedNames();
    for (const auto& [file, text] : Literals()) {
        if (!std::regex_match(text, picture)) continue;
        EXPECT_TRUE(shipped.contains(text)) << text << " (named in " << file << ")";
    }
}

}  // namespace
}  // namespace tavlen::testing
