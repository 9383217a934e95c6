// The include rules on small source trees and the no-SQL rule on window files: each kind of
// breach is found and named, and what the rules allow passes.
#include "layer-check/layer_check.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "layer-check/namespace_check.h"
#include "layer-check/sql_check.h"
#include "support/temp_dir.h"

namespace tavlen::testing {
namespace {

using Files = std::map<std::string, std::string>;  // path -> text

// Lays small maps of path and text out on disc, runs the layer, namespace and SQL checkers over
// them, and compares the messages word for word or by count. Each run gets a temporary folder of
// its own, so no case sees another's files, and the messages name paths relative to that folder.
// The include tests start from one sound tree and lay a few files over it, so what changes in the
// result comes from those files. The SQL rules are tested mostly on bare text, with one tree to
// show which folders they cover.
std::vector<std::string> Check(const Files& files) {
    TempDir dir;
    for (const auto& [path, text] : files) {
        const auto full = dir.path() / path;
        std::filesystem::create_directories(full.parent_path());
        std::ofstream(full) << text;
    }
    return layers::CheckIncludes(layers::ReadIncludes(dir.path()));
}

// A small tree that keeps the rules: each layer includes the one below, tests and tools include
// shell, tests/app and bench include app.
const Files kSound = {
    {"src/platform/db/database.h", "#pragma once\n"},
    {"src/platform/db/database.cpp", "#include \"platform/db/database.h\"\n#include <vector>\n"},
    {"src/common/settings.h", "#include \"platform/db/database.h\"\n"},
    {"src/papers/test_run.h", "#include \"common/settings.h\"\n"},
    {"src/pages/page.h", "#include \"papers/test_run.h\"\n"},
    {"src/online/sync.h", "#include \"pages/page.h\"\n"},
    {"src/shell/core_root.h", "#include \"online/sync.h\"\n"},
    {"src/app/root/app_root.h", "#include \"shell/core_root.h\"\n"},
    {"src/app/main.cpp", "#include \"app/root/app_root.h\"\n#include \"missing/elsewhere.h\"\n"},
    {"tests/support/fixture.h", "#include \"shell/core_root.h\"\n"},
    {"tests/pages/page_test.cpp", "#include \"support/fixture.h\"\n#include \"page_query.h\"\n"},
    {"tests/pages/page_query.h", "#include \"pages/page.h\"\n"},
    {"tests/app/app_test.cpp",
     "#include \"app/root/app_root.h\"\n#include \"support/fixture.h\"\n"},
    {"tools/mkbank/main.cpp", "#include \"mkbank/bank.h\"\n"},
    {"tools/mkbank/bank.h", "#include \"common/settings.h\"\n"},
    {"bench/click_bench.cpp", "#include \"app/root/app_root.h\"\n"},
};

// The tree also holds includes that lead to no file in it, <vector> and "missing/elsewhere.h", and
// these must raise nothing. "page_query.h" is found beside the test that includes it, while
// "support/fixture.h" is found from the tests folder. Comparing with an empty list makes a failure
// print the messages that should not be there.
TEST(LayerCheckTest, ASoundTreePasses) {
    EXPECT_EQ(Check(kSound), std::vector<std::string>{});
}

TEST(LayerCheckTest, EachBreachIsNamed) {
    const struct {
        // Laid over the sound tree. Some cases need several files, because an include counts only
        // when its target is in the tree too.
        Files added;
        // The whole message, with both paths written from the root of the tree, so a change to the
        // checker's wording has to be made here as well.
        std::string breach;
    } cases[] = {
        {{{"src/papers/exam_clock.cpp", "#include \"pages/page.h\"\n"}},
         "upward include: src/papers/exam_clock.cpp includes src/pages/page.h"},
        {{{"src/platform/net/http.h", "  #  include \"common/settings.h\"\n"}},
         "upward include: src/platform/net/http.h includes src/common/settings.h"},
        {{{"src/shell/login.cpp", "#include \"app/root/app_root.h\"\n"}},
         "upward include: src/shell/login.cpp includes src/app/root/app_root.h"},
        {{{"tests/pages/root_test.cpp", "#include \"app/root/app_root.h\"\n"}},
         "upward include: tests/pages/root_test.cpp includes src/app/root/app_root.h"},
        {{{"tools/mkbank/view.h", "#include \"app/root/app_root.h\"\n"}},
         "upward include: tools/mkbank/view.h includes src/app/root/app_root.h"},
        {{{"tests/support/qt.h", "#include \"app/app_fixture.h\"\n"},
          {"tests/app/app_fixture.h", "#pragma once\n"}},
         "upward include: tests/support/qt.h includes tests/app/app_fixture.h"},
        {{{"src/pages/page.cpp", "#include \"support/fixture.h\"\n"}},
         "src includes test or tool code: src/pages/page.cpp includes tests/support/fixture.h"},
        {{{"src/widgets/box.h", "#include \"common/settings.h\"\n"}},
         "outside the layers: src/widgets/box.h"},
        {{{"src/papers/a.h", "#include \"papers/b.h\"\n"},
          {"src/papers/b.h", "#pragma once\n"},
          {"src/papers/b.cpp", "#include \"a.h\"\n"}},
         "file cycle: src/papers/a, src/papers/b"},
        {{{"src/pages/x/a.h", "#include \"pages/y/b.h\"\n"},
          {"src/pages/y/b.h", "#pragma once\n"},
          {"src/pages/y/c.cpp", "#include \"pages/x/d.h\"\n"},
          {"src/pages/x/d.h", "#pragma once\n"}},
         "folder cycle: src/pages/x, src/pages/y"},
    };
    for (const auto& c : cases) {
        // A fresh copy for each case, so that one breach cannot leak into the next. Assigning by
        // path adds a new file or replaces the text of one that the sound tree already has.
        Files files = kSound;
        for (const auto& [path, text] : c.added) files[path] = text;
        // An upward include also closes a ring with the tree's downward ones.
        EXPECT_THAT(Check(files), ::testing::Contains(c.breach));
    }
}

// A path without its extension is the node: exam_clock.h and exam_clock.cpp both count as
// src/papers/exam_clock. The .cpp file's include of its own header is then an edge from the node
// to itself, which must not be reported as a ring. The "file cycle" case above needs the same
// merging, since b.cpp includes a.h while a.h includes b.h.
TEST(LayerCheckTest, AHeaderAndItsFileAreOneNode) {
    Files files = kSound;
    files["src/papers/exam_clock.h"] = "#include \"papers/test_session.h\"\n";
    files["src/papers/exam_clock.cpp"] = "#include \"papers/exam_clock.h\"\n";
    files["src/papers/test_session.h"] = "#pragma once\n";
    EXPECT_EQ(Check(files), std::vector<std::string>{});
}

TEST(LayerCheckTest, WindowsHoldNoSql) {
    const struct {
        const char* text;
        // The full list in the order reported. An empty list means that the text must pass.
        std::vector<std::string> breaches;  // of src/shell/w.cpp
    } cases[] = {
        {"auto r = f(\"SELECT a FROM t\");\n",
         {"SQL in a window: src/shell/w.cpp:1 holds a SELECT statement"}},
        {"int a;\nstd::string s = \"  delete from t \"\n    \"where a = ?\";\n",
         {"SQL in a window: src/shell/w.cpp:2 holds a DELETE statement"}},
        {"const char* s = R\"sql(\nUPDATE t SET a = 1)sql\";\n",
         {"SQL in a window: src/shell/w.cpp:1 holds a UPDATE statement"}},
        {"x(\"a\", \"Insert INTO t VALUES (1)\", \"select count(*) from 测试表\");\n",
         {"SQL in a window: src/shell/w.cpp:1 holds a INSERT statement",
          "SQL in a window: src/shell/w.cpp:1 holds a SELECT statement"}},
        {"\n\nauto v = ctx.work().QueryValue(sql, {n});\n",
         {"SQL in a window: src/shell/w.cpp:3 calls QueryValue on a database"}},
        {"db->Execute(s);\nd . Exec (s);\nbank.QueryTexts(s);\nw.Prepare(s);\nw.Query(s);\n",
         {"SQL in a window: src/shell/w.cpp:1 calls Execute on a database",
          "SQL in a window: src/shell/w.cpp:2 calls Exec on a database",
          "SQL in a window: src/shell/w.cpp:3 calls QueryTexts on a database",
          "SQL in a window: src/shell/w.cpp:4 calls Prepare on a database",
          "SQL in a window: src/shell/w.cpp:5 calls Query on a database"}},
        // What is no SQL: comments, captions, words that only begin like a verb, other calls.
        {"// SELECT a FROM t and db.Query(s)\n/* \"DELETE FROM t\" */ int a;\n", {}},
        {"Show(\"Selected items\", \"选择试卷\", \"update\", \"删除 FROM\");\n", {}},
        {"Write(\"update manifest refused\", \"Delete the old files\");\n", {}},
        {"char q = '\"'; auto s = \"x\"; RunQuery(s); w.QueryRow(s); w.Executed(s);\n", {}},
        {"int n = 1'000; auto s = \"SELECTED a\";\n", {}},
    };
    // The passing texts also guard the scanner itself. The quote in '"' must not open a string and
    // the mark in 1'000 must not open a character literal, or the rest of the line would be
    // misread. "SELECTED a" shows that a verb has to be a whole word, "Delete the old files" that
    // DELETE alone is not enough.
    for (const auto& c : cases)
        EXPECT_EQ(layers::CheckSqlText("src/shell/w.cpp", c.text), c.breaches) << c.text;
}

// The same statement goes into five files, so only the folder decides. Files under src/app and
// src/shell are reported, at any depth and for .h and .cpp alike; src/papers, src/common and
// tests/shell are left alone.
TEST(LayerCheckTest, OnlyWindowFoldersAreCheckedForSql) {
    TempDir dir;
    const std::string statement = "auto r = d.Query(\"SELECT a FROM t\");\n";
    for (const char* path : {"src/papers/store.cpp", "src/common/db.cpp", "tests/shell/w_test.cpp",
                             "src/app/view.h", "src/shell/x/controller.cpp"}) {
        const auto full = dir.path() / path;
        std::filesystem::create_directories(full.parent_path());
        std::ofstream(full) << statement;
    }
    // Exact order matters here: src/app comes before src/shell, and within a file the statement
    // comes before the call, although the call stands first in the text.
    EXPECT_EQ(layers::CheckWindowSql(dir.path()),
              (std::vector<std::string>{
                  "SQL in a window: src/app/view.h:1 holds a SELECT statement",
                  "SQL in a window: src/app/view.h:1 calls Query on a database",
                  "SQL in a window: src/shell/x/controller.cpp:1 holds a SELECT statement",
                  "SQL in a window: src/shell/x/controller.cpp:1 calls Query on a database"}));
}

// Builds the tree as Check does, but runs the namespace rule on it and leaves the includes unread.
std::vector<std::string> CheckNames(const Files& files) {
    TempDir dir;
    for (const auto& [path, text] : files) {
        const auto full = dir.path() / path;
        std::filesystem::create_directories(full.parent_path());
        std::ofstream(full) << text;
    }
    return layers::CheckNamespaces(dir.path());
}

// A file under src/papers must open tavlen::papers or something nested in it. The match is by
// whole name: tavlen::paperscore begins with the letters of tavlen::papers and is still a breach.
// Plain tavlen passes for src/platform/result.h but not for src/common/j.h. A foreign namespace
// passes while it holds only class declarations; one added "int x;" makes it a breach.
TEST(NamespaceCheckTest, AFilesNamespaceFollowsItsLayer) {
    const struct {
        std::string path, text;
        // True asks for exactly one message, false for none; the wording is not compared.
        bool breach;
    } cases[] = {
        {"src/papers/a.h", "namespace tavlen::papers {\n}  // namespace tavlen::papers\n", false},
        {"src/papers/b.h", "namespace tavlen::papers::parts {\n}\n", false},
        {"src/platform/db/c.h", "namespace tavlen::platform::db {\n}\n", false},
        {"src/papers/d.h", "namespace tavlen::papers {\nnamespace k {\n}\n}\n", false},
        {"src/papers/e.cpp", "namespace tavlen::papers {\nnamespace {\n}\n}\n", false},
        {"src/papers/f.cpp", "namespace fs = std::filesystem;\n", false},
        // a block that only declares another folder's class
        {"src/app/g.h", "namespace tavlen::pages {\nclass PageScript;\n}\n", false},
        {"src/platform/result.h", "namespace tavlen {\n}\n", false},
        {"src/papers/h.h", "namespace tavlen::modpublic {\n}\n", true},
        {"src/papers/i.h", "namespace tavlen::common {\nint Score();\n}\n", true},
        {"src/common/j.h", "namespace tavlen {\n}\n", true},
        {"src/papers/k.h", "namespace tavlen::paperscore {\n}\n", true},
        {"src/app/l.h", "namespace tavlen::pages {\nclass PageScript;\nint x;\n}\n", true},
    };
    for (const auto& c : cases) {
        // Each file stands alone in its tree, so the count belongs to that file only.
        const auto breaches = CheckNames({{c.path, c.text}});
        EXPECT_EQ(breaches.size(), c.breach ? 1u : 0u) << c.path;
    }
}

}  // namespace
}  // namespace tavlen::testing
