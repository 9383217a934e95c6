/*
 * Checks the reading and writing of text files in the encodings the program uses, and how the
 * program's own folder is found. Each file test works in its own temporary folder and compares raw
 * bytes, so that line ends and byte order marks count.
 */
#include "common/util/file_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/util/app_path.h"
#include "platform/text/gbk.h"
#include "support/temp_dir.h"

namespace tavlen::common {
namespace {

using testing::TempDir;
namespace fs = std::filesystem;

std::string Bytes(const std::string& path) {
    return common::ReadFileBytes(path).value();
}

TEST(FileTextTest, ReadAppTextFileDecodesGbk) {
    TempDir dir;
    fs::create_directories(dir.path() / "help");
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before it is read. Binary mode keeps CR LF as written.
    std::ofstream(dir.file("help/1.dat"), std::ios::binary)
        << platform::text::Utf8ToGbk("<html>考试指南\r\n</html>");
    // The backslash has to work as a folder separator here too.
    auto text = common::ReadAppTextFile(dir.path().string(), "help\\1.dat");
    ASSERT_TRUE(text) << text.error();
    EXPECT_EQ(*text, "<html>考试指南\r\n</html>");
    EXPECT_FALSE(common::ReadAppTextFile(dir.path().string(), "help/none.dat"));
    EXPECT_FALSE(common::ReadAppTextFile(dir.path().string(), "help"));
}

TEST(FileTextTest, AppendLineCreatesAndEndsLinesInCrLf) {
    TempDir dir;
    const std::string path = dir.file("tmp.html");
    ASSERT_TRUE(common::AppendLine(path, "<html>"));
    ASSERT_TRUE(common::AppendLine(path, "中文"));
    ASSERT_TRUE(common::AppendLine(path, ""));
    EXPECT_EQ(Bytes(path), "<html>\r\n中文\r\n\r\n");
    // The missing folders are not created; the call fails instead.
    EXPECT_FALSE(common::AppendLine(dir.file("no/such/folder.html"), "x"));
}

TEST(FileTextTest, SaveUnicodeTextFileWritesUtf16LeWithMark) {
    TempDir dir;
    const std::string path = dir.file("temp.xml");
    // Longer than what follows, so a save that did not truncate would leave a tail.
    std::ofstream(path, std::ios::binary) << "a much longer old content";
    ASSERT_TRUE(common::SaveUnicodeTextFile(path, ""));
    EXPECT_EQ(Bytes(path), std::string("\xFF\xFE"));
    ASSERT_TRUE(common::SaveUnicodeTextFile(path, "a中"));
    // The length is given because the text holds a zero byte, at which the constructor would
    // otherwise stop. The literal is split because "a" is a hex digit and would join the escape
    // before it.
    EXPECT_EQ(Bytes(path), std::string("\xFF\xFE"
                                       "a\x00"
                                       "\x2D\x4E",
                                       6));
}

TEST(AppPathTest, FolderOfTheExecutable) {
    EXPECT_EQ(common::AppPathOf("/opt/tavlen/tavlen"), "/opt/tavlen");
    EXPECT_EQ(common::AppPathOf("/tavlen"), "");  // the root folder: no trailing "/"
    const std::string real = common::GetAppPath();
    // A variable set from outside may name another folder, so the executable's folder is checked
    // just without it.
    if (!getenv("TAVLEN_APP_PATH")) {
        EXPECT_TRUE(fs::exists(real + "/test_common_file_text")) << real;
    }
    setenv("TAVLEN_APP_PATH", "/tmp/elsewhere/", 1);
    EXPECT_EQ(common::GetAppPath(), "/tmp/elsewhere");
    unsetenv("TAVLEN_APP_PATH");
}

}  // namespace
}  // namespace tavlen::common
