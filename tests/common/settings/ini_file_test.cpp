/*
 * Checks reading and writing single entries of an ini file that is stored in GBK while its callers
 * use UTF-8. The reading tests use the shipped settings file and a small hand-made text. Each
 * writing test starts from a fresh copy in its own temporary folder and often compares the whole
 * file, because a write must leave the other entries alone. Refused saves are judged by the
 * result, the file content and the list of files in the folder. Saves that depend on missing
 * permissions run as an unprivileged user, since root is not held back by them.
 */
#include "common/settings/ini_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "common/util/file_text.h"
#include "platform/text/gbk.h"
#include "support/temp_dir.h"
#include "support/unprivileged.h"

namespace tavlen::common {
namespace {

using testing::GiveToUnprivilegedUser;
using testing::kUnprivilegedId;
using testing::RunUnprivileged;
using testing::TempDir;
namespace fs = std::filesystem;

// This file lies in the source tree, so the tests only read or copy it.
const std::string kShipped = std::string(TAVLEN_SOURCE_DIR) + "/data/xhqset.ini";

// Returns the bytes as stored, without decoding, so line ends and GBK text can be compared
// exactly.
std::string Bytes(const std::string& path) {
    return common::ReadFileBytes(path).value();
}

void Put(const std::string& path, const std::string& bytes) {
    // Binary mode writes the line ends just as given, and trunc discards the copy that SetUp may
    // have put there.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The files in a folder, to see that no temporary file is left behind.
std::vector<std::string> FilesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
    // A directory iterator promises no order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(IniReadTest, ShippedFile) {
    struct Case {
        const char* key;
        const char* value;
    } cases[] = {
        {"color", " 16382457"},      // leading blank kept
        {"ztcolor", " 0"},           //
        {"Color", ""},               // names are case-sensitive
        {"win7ts", ""},              // absent from the shipped file
        {"font", "微软雅黑"},        // GBK in the file, UTF-8 here
        {"mrkm", "药学专业知识一"},  //
        {"zdz3", "药学专业知识一"},  //
        {"skinz", "china.she"},      //
        {"zdz4", "2"},               //
        {"autoupdate", "1"},         //
        {"jpkjj", "1"},              //
        {"Bmin", "3"},               //
        {"dxtfz", "0.5"},            //
        {"duoxtfz", "1.0"},          //
        {"pdtfz", "1.0"},            //
        {"dispgg", "1"},             //
        {"tstime", "2011-8-10"},     //
        {"loginname", ""},           //
        {"bjtp", ""},                //
    };
    for (const auto& c : cases)
        EXPECT_EQ(common::IniRead(kShipped, "xhqset", c.key), c.value) << c.key;
    // For these keys only a non-empty value is required; the value itself is not compared.
    for (const char* unread : {"zdz1", "zdz2", "zdz5", "Amin", "Cmin", "Dmin"}) {
        EXPECT_NE(common::IniRead(kShipped, "xhqset", unread), "") << unread;
    }
    // A section name must match in full and in case: neither another case nor the tail "set" finds
    // [xhqset], and the answer is empty text.
    EXPECT_EQ(common::IniRead(kShipped, "XHQSET", "color"), "");
    EXPECT_EQ(common::IniRead(kShipped, "set", "color"), "");
}

TEST(IniReadTest, LineForms) {
    TempDir dir;
    const std::string path = dir.file("a.ini");
    // The text mixes "\r\n", '\n' and '\r', and each of them ends a line: "lf" reads as "unix"
    // without the '\r', and "cr" starts a line of its own. The header is found despite the blanks
    // around it.
    Put(path,
        "before=outside\r\n"
        "  [set]  \r\n"
        "plain\r\n"
        " spaced  =x = y\r\n"
        "dup=first\r\n"
        "dup=second\r\n"
        "[other]\r\n"
        "later=after another header\n"
        "lf=unix\r"
        "cr=old mac");
    struct Case {
        const char* key;
        const char* value;
    } cases[] = {
        {"before", ""},                     // entries before the header do not count
        {"plain", ""},                      // a line without "=" is no entry
        {"spaced", "x = y"},                // name trimmed, value the rest after the first "="
        {"dup", "first"},                   //
        {"later", "after another header"},  // the section runs to the end of the file
        {"lf", "unix"},                     //
        {"cr", "old mac"},                  //
    };
    for (const auto& c : cases) EXPECT_EQ(common::IniRead(path, "set", c.key), c.value) << c.key;
    // A missing file and a folder in place of a file both read as empty text, so a caller cannot
    // tell them from an absent key.
    EXPECT_EQ(common::IniRead(dir.file("missing.ini"), "set", "dup"), "");
    EXPECT_EQ(common::IniRead(dir.path().string(), "set", "dup"), "");
}

// Gives each test its own copy of the shipped file, so a write in one test cannot affect another.
// The folder is declared before the path because the path is built from it.
class IniWriteTest : public ::testing::Test {
  protected:
    void SetUp() override { fs::copy_file(kShipped, path); }
    // Decodes the whole file, so that expected content can be written as UTF-8 literals.
    std::string Utf8() { return platform::text::GbkToUtf8(Bytes(path)); }

    TempDir dir;
    std::string path = dir.file("xhqset.ini");
};

TEST_F(IniWriteTest, ReplacesOnlyTheNamedEntry) {
    const std::string before = Utf8();
    ASSERT_TRUE(common::IniWrite(path, "xhqset", "color", " 255"));
    std::string expected = before;
    // The searched text starts with a line end, so it matches a whole line and not the tail of a
    // longer key such as ztcolor.
    const std::string old = "\r\ncolor= 16382457\r\n";
    expected.replace(expected.find(old), old.size(), "\r\ncolor= 255\r\n");
    EXPECT_EQ(Utf8(), expected);  // the ztcolor line before it is untouched
    EXPECT_EQ(common::IniRead(path, "xhqset", "ztcolor"), " 0");
    EXPECT_EQ(common::IniRead(path, "xhqset", "color"), " 255");
    EXPECT_EQ(FilesIn(dir.path()), std::vector<std::string>{"xhqset.ini"});
}

TEST_F(IniWriteTest, KeepsOtherLinesByteForByte) {
    // An unreadable-as-GBK scrambled value and a lone LF survive a write of another key.
    const std::string odd = "Cmin=\x80\xff\x81=\x7f\r\nlf=1\nfont=x\r\n";
    Put(path, "[xhqset]\r\n" + odd);
    ASSERT_TRUE(common::IniWrite(path, "xhqset", "font", "微软雅黑"));
    // The Cmin bytes come back as they were, which decoding and encoding the whole file could not
    // ensure. Line ends are unified, however: the lone '\n' after lf=1 is written as "\r\n". The
    // new font value is stored in GBK.
    EXPECT_EQ(Bytes(path), "[xhqset]\r\nCmin=\x80\xff\x81=\x7f\r\nlf=1\r\nfont=" +
                               platform::text::Utf8ToGbk("微软雅黑") + "\r\n");
    EXPECT_EQ(common::IniRead(path, "xhqset", "font"), "微软雅黑");
}

TEST_F(IniWriteTest, AppendsAMissingKeyAsTheLastLine) {
    const std::string before = Bytes(path);
    ASSERT_TRUE(common::IniWrite(path, "xhqset", "win7ts", "1"));
    // Plain concatenation is the right expectation because the shipped file already ends in a line
    // end.
    EXPECT_EQ(Bytes(path), before + "win7ts=1\r\n");
}

TEST_F(IniWriteTest, MissingSectionLeavesTheFileUnchanged) {
    const std::string before = Bytes(path);
    // A missing section counts as success although nothing is written, so the result alone does
    // not tell a caller that the value was stored.
    ASSERT_TRUE(common::IniWrite(path, "set", "color", "1"));
    ASSERT_TRUE(common::IniWrite(path, "Xhqset", "color", "1"));
    EXPECT_EQ(Bytes(path), before);
}

TEST_F(IniWriteTest, LastLineWithoutLineEndGetsOne) {
    Put(path, "[xhqset]\r\nfont=a\r\ndispgg=1");
    ASSERT_TRUE(common::IniWrite(path, "xhqset", "font", "b"));
    // The unfinished last line gets its line end even though the write concerned another entry.
    EXPECT_EQ(Bytes(path), "[xhqset]\r\nfont=b\r\ndispgg=1\r\n");
}

TEST_F(IniWriteTest, ASecondHeaderStartsTheSearchAgain) {
    Put(path, "[xhqset]\r\nk=1\r\n[xhqset]\r\nx=2\r\n");
    ASSERT_TRUE(common::IniWrite(path, "xhqset", "k", "9"));
    // The first k is replaced. The second header then makes the writer look for k anew, and as
    // none follows, k=9 is also appended at the end.
    EXPECT_EQ(Bytes(path), "[xhqset]\r\nk=9\r\n[xhqset]\r\nx=2\r\nk=9\r\n");
}

TEST_F(IniWriteTest, OnlyTheFirstEntryAfterTheHeaderIsReplaced) {
    // An entry before the header is not the section's; the name is matched without its blanks;
    // a later entry of the same name is kept as it is.
    Put(path, "color=outside\r\n[xhqset]\r\n  color  = 1\r\ncolor=2\r\n");
    ASSERT_TRUE(common::IniWrite(path, "xhqset", "color", "3"));
    // The replaced line is written afresh as name, "=" and value, so the blanks around the old
    // name are gone.
    EXPECT_EQ(Bytes(path), "color=outside\r\n[xhqset]\r\ncolor=3\r\ncolor=2\r\n");
    EXPECT_EQ(common::IniRead(path, "xhqset", "color"), "3");
}

TEST_F(IniWriteTest, FailuresGoToTheCallerAndCreateNothing) {
    EXPECT_FALSE(common::IniWrite(dir.file("missing.ini"), "xhqset", "color", "1"));
    EXPECT_FALSE(fs::exists(dir.file("missing.ini")));

    const std::string before = Bytes(path);
    // A line end inside the value would turn one entry into two, here adding loginzt=1, so the
    // write is refused and the file stays as it was.
    EXPECT_FALSE(common::IniWrite(path, "xhqset", "loginname", "a\r\nloginzt=1"));
    EXPECT_EQ(Bytes(path), before);

    // A read-only folder (root writes into one, so this part runs without root).
    GiveToUnprivilegedUser(dir.path());
    // The lambda returns empty text when all is well and otherwise a description, which then
    // appears in the failed comparison.
    EXPECT_EQ(RunUnprivileged([&]() -> std::string {
                  // With read and execute only, the file can still be opened, but nothing can be
                  // created, renamed or removed in the folder.
                  fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
                  const bool written = common::IniWrite(path, "xhqset", "color", "1").ok();
                  // Restored before either return, so the folder is writable again whatever the
                  // save did.
                  fs::permissions(dir.path(), fs::perms::owner_all);
                  if (written) return "written in a read-only folder";
                  return Bytes(path) == before ? "" : "the file changed";
              }),
              "");
    EXPECT_EQ(FilesIn(dir.path()), std::vector<std::string>{"xhqset.ini"});
}

TEST_F(IniWriteTest, AReadOnlyFileIsNotRewritten) {
    // Root writes read-only files, so the save runs without root.
    const std::string before = Bytes(path);
    GiveToUnprivilegedUser(dir.path());
    // The folder stays writable here. Renaming a new file over the old one needs no write
    // permission on the old file, so the save has to respect that permission itself.
    EXPECT_EQ(RunUnprivileged([&]() -> std::string {
                  fs::permissions(path, fs::perms::owner_read);
                  const bool written = common::IniWrite(path, "xhqset", "color", "1").ok();
                  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
                  return written ? "a read-only file was rewritten" : "";
              }),
              "");
    EXPECT_EQ(Bytes(path), before);
    EXPECT_EQ(FilesIn(dir.path()), std::vector<std::string>{"xhqset.ini"});
}

TEST_F(IniWriteTest, ASaveByAnotherUserKeepsTheOwnerAndGroup) {
    // A save as root must leave the file to its owner, who could not write it otherwise.
    if (geteuid() != 0) GTEST_SKIP() << "giving a file to another user needs root";
    ASSERT_EQ(::chown(path.c_str(), kUnprivilegedId, kUnprivilegedId), 0);
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(common::IniWrite(path, "xhqset", "color", " 255"));
    // Taken before the folder changes hands, so the owner, group and mode are those that the save
    // left behind.
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_uid, kUnprivilegedId);
    EXPECT_EQ(after.st_gid, kUnprivilegedId);
    // The mask drops the file type bits and keeps the permission and special bits.
    EXPECT_EQ(after.st_mode & 07777, 0600u);
    // The owner can save it again.
    GiveToUnprivilegedUser(dir.path());
    EXPECT_EQ(RunUnprivileged([&]() -> std::string {
                  return common::IniWrite(path, "xhqset", "color", " 1").ok()
                             ? ""
                             : "the owner cannot save";
              }),
              "");
    EXPECT_EQ(common::IniRead(path, "xhqset", "color"), " 1");
}

TEST_F(IniWriteTest, ALinkedFileIsRewrittenAndTheLinkKept) {
    // The settings file may be a link to a file kept elsewhere.
    fs::create_directories(dir.path() / "keep");
    const std::string real = dir.file("keep/xhqset.ini");
    fs::rename(path, real);
    // The link target is relative, so it is resolved from the folder of the link, not from the
    // working directory.
    fs::create_symlink("keep/xhqset.ini", path);
    ASSERT_TRUE(common::IniWrite(path, "xhqset", "color", " 255"));
    // Renaming a new file onto the link's path would replace the link and leave the real file with
    // its old value; this check and the next one rule that out.
    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_EQ(common::IniRead(real, "xhqset", "color"), " 255");
    EXPECT_EQ(FilesIn(dir.path() / "keep"), std::vector<std::string>{"xhqset.ini"});
}

TEST_F(IniWriteTest, KeepsTheFilePermissions) {
    // The mode 0644 is set explicitly, so the check does not depend on the mode of the shipped
    // file.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::others_read);
    ASSERT_TRUE(common::IniWrite(path, "xhqset", "color", "1"));
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                  fs::perms::others_read);
}

// Pins down the layout that the writing tests rely on: the header comes first, the file ends in a
// line end, and ztcolor stands directly before color.
TEST(ShippedSettingsFileTest, IsGbkWithCrLfLines) {
    const std::string bytes = Bytes(kShipped);
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes.substr(0, 10), "[xhqset]\r\n");
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            ASSERT_EQ(bytes[i - 1], '\r') << i;
        }
    }
    // The search text is converted to GBK first, because the UTF-8 bytes of the font name do not
    // occur in a GBK file.
    EXPECT_NE(bytes.find(platform::text::Utf8ToGbk("font=微软雅黑")), std::string::npos);
    EXPECT_NE(bytes.find("\r\nztcolor= 0\r\ncolor= 16382457\r\n"), std::string::npos);
}

}  // namespace
}  // namespace tavlen::common
