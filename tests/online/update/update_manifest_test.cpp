/*
 * Checks the way from a release manifest to the list of files to fetch. XML text is read into a
 * version and entries, the entries are compared with the local ones, and paths that could leave
 * the program folder are dropped. Release versions are ordered by a rule of their own. The last
 * fixture writes a manifest with a signature file beside it and expects entries only under the
 * matching public key.
 */
#include "online/update/update_manifest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/crypto/digest.h"
#include "support/temp_dir.h"

namespace tavlen::online {
namespace {

using Entries = std::vector<ManifestEntry>;
using Paths = std::vector<std::string>;

struct DueCase {
    const char* name;
    Entries remote;
    Entries local;
    Paths due;
};

class DueFilesTest : public ::testing::Test {
  protected:
    testing::TempDir app;
};

// A file is due when its version differs, not just when it is newer: remote b with an empty
// version against local 2 is due, though IsNewerVersion would say no. An equal entry does not
// settle a path listed twice, as local a at 2 and then at 1 shows.
TEST_F(DueFilesTest, ComparesRemoteWithLocalEntries) {
    const DueCase cases[] = {
        {"same versions", {{"a", "1", ""}, {"b", "2", ""}}, {{"a", "1", ""}, {"b", "2", ""}}, {}},
        {"one newer", {{"a", "1", ""}, {"b", "3", ""}}, {{"a", "1", ""}, {"b", "2", ""}}, {"b"}},
        {"missing locally", {{"a", "1", ""}, {"c", "1", ""}}, {{"a", "1", ""}}, {"c"}},
        {"no local manifest", {{"a", "1", ""}, {"b", "2", ""}}, {}, {"a", "b"}},
        {"empty path skipped", {{"", "9", ""}, {"a", "1", ""}}, {{"a", "1", ""}}, {}},
        // An empty version in the middle keeps the later versions at their own entries.
        {"empty ver in the middle",
         {{"a", "1", ""}, {"b", "", ""}, {"c", "3", ""}},
         {{"a", "1", ""}, {"b", "2", ""}, {"c", "3", ""}},
         {"b"}},
        {"listed twice, equal then different",
         {{"a", "2", ""}},
         {{"a", "2", ""}, {"a", "1", ""}},
         {"a"}},
        {"path with ..", {{"..\\evil", "1", ""}, {"dll/../../x", "1", ""}}, {}, {}},
        {"absolute path", {{"/etc/passwd", "1", ""}, {"C:\\x", "1", ""}}, {}, {}},
    };
    for (const DueCase& c : cases) {
        EXPECT_EQ(DueFiles(app.path().string(), c.remote, c.local), c.due) << c.name;
    }
}

TEST_F(DueFilesTest, ManifestEntriesStayAlignedByPosition) {
    // b has no ver attribute and must still keep its place with an empty version; if versions were
    // collected apart and the gap skipped, the 3 of c would land on b.
    const std::string xml =
        "<update><info/><notes/><files>"
        "<file path=\"a\" ver=\"1\"/><file path=\"b\"/><file path=\"c\" ver=\"3\" sha256=\"ff\"/>"
        "</files></update>";
    const Entries e = ManifestEntries(xml);
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[1].path, "b");
    EXPECT_EQ(e[1].ver, "");
    EXPECT_EQ(e[2].ver, "3");
    EXPECT_EQ(DigestOf(e, "c"), "ff");
    EXPECT_FALSE(DigestOf(e, "a"));
}

TEST_F(DueFilesTest, PathsMustStayInsideTheProgramFolder) {
    namespace fs = std::filesystem;
    testing::TempDir outside;
    fs::create_directories(app.path() / "dll");
    fs::create_symlink(outside.path(), app.path() / "out");
    fs::create_symlink(app.path() / "dll", app.path() / "in");
    // Links to nothing: one could be pointed anywhere later.
    fs::create_symlink(outside.path() / "gone", app.path() / "dangling");
    fs::create_symlink(app.path() / "dll" / "gone", app.path() / "dangling-in");
    const std::string dir = app.path().string();
    EXPECT_TRUE(IsSafeManifestPath(dir, "tavlen"));
    EXPECT_TRUE(IsSafeManifestPath(dir, "dll\\win32tk.dat"));
    EXPECT_TRUE(IsSafeManifestPath(dir, "in/x.dat"));
    EXPECT_TRUE(IsSafeManifestPath(dir, "new/folder/file"));
    // Refusal goes by the text as well as by the target: "dll//x" and "./x" would resolve inside
    // the folder and are still refused. Backslashes count as separators, so climbing out with them
    // is caught too.
    for (const char* bad :
         {"", ".", "..", "../x", "dll\\..\\..\\x", "/etc/passwd", "C:\\x", "dll//x", "dll/", "./x",
          "out/x", "out", "dangling", "dangling/x", "dangling-in", "dangling-in/x"}) {
        EXPECT_FALSE(IsSafeManifestPath(dir, bad)) << bad;
    }
}

// Parts compare as numbers, so 2.100 beats 2.99 where plain text order would not, and an added
// zero part changes nothing, so 2.91.0 is not newer than 2.91.
TEST(ReleaseVersion, NewerIsComparedPartByPart) {
    struct Case {
        const char* candidate;
        const char* installed;
        bool newer;
    } cases[] = {
        {"2.92", "2.91", true},  {"2.91", "2.91", false},  {"2.90", "2.91", false},
        {"2.100", "2.99", true}, {"2.91.1", "2.91", true}, {"2.91.0", "2.91", false},
        {"3", "2.99", true},     {"", "2.91", false},      {"", "", false},
        {"2.91", "", true},      {"2.91b", "2.91a", true}, {"2.91a", "2.91b", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsNewerVersion(c.candidate, c.installed), c.newer)
            << c.candidate << " vs " << c.installed;
    }
}

TEST(ReleaseVersion, IsTheInfoVersionOfTheManifest) {
    EXPECT_EQ(ReadManifest("<u><info version=\"2.91\"/><n/><f><file path=\"a\"/></f></u>").version,
              "2.91");
    EXPECT_EQ(ReadManifest("<u><info/><n/><f/></u>").version, "");
    // Unreadable text gives an empty version instead of a failure, and by the table above an empty
    // candidate is not newer than 2.91.
    EXPECT_EQ(ReadManifest("not xml").version, "");
}

class SignedManifestTest : public ::testing::Test {
  protected:
    void SetUp() override {
        key = *platform::crypto::NewEd25519KeyPair();
        std::ofstream(file) << xml;
    }
    // The text is passed in rather than read from the file, so a test can sign something else.
    // Opening the stream truncates the file, so a second call replaces the first signature.
    void Sign(const std::string& text) {
        std::ofstream(file + ".sig") << *platform::crypto::SignEd25519(key.privateKeyHex, text);
    }
    testing::TempDir dir;
    platform::crypto::Ed25519KeyPair key;
    std::string file = dir.file("update.xml");
    std::string xml = "<update><i/><n/><files><file path=\"a\" ver=\"2\"/></files></update>";
};

TEST_F(SignedManifestTest, AGoodSignatureGivesTheEntries) {
    Sign(xml);
    const auto manifest = ReadSignedManifest(file, key.publicKeyHex);
    ASSERT_TRUE(manifest) << manifest.error();
    ASSERT_EQ(manifest->entries.size(), 1u);
    EXPECT_EQ(manifest->entries.front().ver, "2");
}

TEST_F(SignedManifestTest, UnsignedWronglySignedOrKeylessIsRefused) {
    EXPECT_FALSE(ReadSignedManifest(file, key.publicKeyHex));  // no .sig
    Sign(xml + " ");                                           // another text
    EXPECT_FALSE(ReadSignedManifest(file, key.publicKeyHex));
    Sign(xml);
    EXPECT_FALSE(ReadSignedManifest(file, ""));
    EXPECT_FALSE(ReadSignedManifest(file, platform::crypto::NewEd25519KeyPair()->publicKeyHex));
    // The same file and signature pass with the right key, so the two refusals just above come
    // from the key alone.
    EXPECT_TRUE(ReadSignedManifest(file, key.publicKeyHex));
}

}  // namespace
}  // namespace tavlen::online
