/*
 * Checks the text format spoken with the gateway, without client or server. One half builds
 * request URLs from their pieces and compares them whole; the other feeds reply bodies to the
 * parser and compares field names, rows, count text or error. SplitRow, which cuts a row into
 * values, is tested last.
 */
#include "common/remote_sql/remote_sql_wire.h"

#include <gtest/gtest.h>

namespace tavlen::common::remote {
namespace {

// The separators between the pieces stay unencoded while the pieces themselves are encoded. With
// no file and no password, only the comma between them is left after the question mark.
TEST(RemoteSqlWire, RequestUrlKeepsTheOrderAndTheRawSeparators) {
    RemoteSqlRequest r;
    r.scriptUrl = "http://srv/lmnet/tvsoftmdb/remotesql1.asp";
    r.sql = "select getdate()";
    r.time = "2024-05-01 10:00:00";
    EXPECT_EQ(BuildRemoteSqlUrl(r),
              "http://srv/lmnet/tvsoftmdb/remotesql1.asp?,|$|Query|$|select%20getdate%28%29"
              "|$|0|$|0|$|2024-05-01%2010%3A00%3A00");
}

TEST(RemoteSqlWire, PiecesAreEncodedSoTheyCannotCutTheRequest) {
    RemoteSqlRequest r;
    r.scriptUrl = "http://srv/g.asp";
    r.mdbFile = "win32xxb.asp";
    // The password contains both separators of the format. They must come out as %2C and
    // %7C%24%7C, or the gateway would cut the request in the wrong places.
    r.dbPassword = "p,w|$|";
    // Chinese text is encoded from its GBK bytes: 中 becomes %D6%D0, two bytes where UTF-8 would
    // give three.
    r.sql = "select '|$|Query|$|' from t where a='中'";
    r.recordsToFetch = 7;
    r.time = "t";
    EXPECT_EQ(BuildRemoteSqlUrl(r),
              "http://srv/g.asp?win32xxb.asp,p%2Cw%7C%24%7C|$|Query|$|"
              "select%20%27%7C%24%7CQuery%7C%24%7C%27%20from%20t%20where%20a%3D%27%D6%D0%27"
              "|$|0|$|7|$|t");
}

// For a case with ok false, only the error text is compared; fields, rows and count are then
// ignored.
struct ParseCase {
    const char* name;
    const char* body;
    bool ok;
    std::vector<std::string> fields;
    std::vector<std::string> rows;
    const char* count;
    const char* error;  // expected error text when !ok ("" = any)
};

TEST(RemoteSqlWire, ParsesRepliesAsTheGatewayWritesThem) {
    // A reply is cut at |vbcrlf| into the status, a second element, the field names and then the
    // rows. The separator at the very end starts no further row, but an empty element before it is
    // a row when there is one field. The count text is taken before rows are checked, so with
    // fields a,b and a first row "1", the row is dropped while the count is still "1".
    const ParseCase cases[] = {
        {"two fields, two rows",
         "success|vbcrlf||vbcrlf|a,b|vbcrlf|1|$|x|vbcrlf|2|$|y|vbcrlf|",
         true,
         {"a", "b"},
         {"1|$|x", "2|$|y"},
         "1|$|x",
         ""},
        {"one field, no row", "success|vbcrlf||vbcrlf|a|vbcrlf|", true, {"a"}, {}, "", ""},
        {"no field names, a count",
         "success|vbcrlf||vbcrlf||vbcrlf|42|vbcrlf|",
         true,
         {},
         {},
         "42",
         ""},
        {"only three elements", "success|vbcrlf||vbcrlf|a", true, {"a"}, {}, "", ""},
        {"a row with too few values is skipped",
         "success|vbcrlf||vbcrlf|a,b|vbcrlf|1|vbcrlf|2|$|y|vbcrlf|",
         true,
         {"a", "b"},
         {"2|$|y"},
         "1",
         ""},
        {"a row with too many values is skipped",
         "success|vbcrlf||vbcrlf|a,b|vbcrlf|1|$|x|$|z|vbcrlf|2|$|y|vbcrlf|",
         true,
         {"a", "b"},
         {"2|$|y"},
         "1|$|x|$|z",
         ""},
        {"an empty value is a value",
         "success|vbcrlf||vbcrlf|a|vbcrlf||vbcrlf|x|vbcrlf|",
         true,
         {"a"},
         {"", "x"},
         "",
         ""},
        {"error with a message", "error:no such table|vbcrlf|", false, {}, {}, "", "no such table"},
        {"error alone", "error", false, {}, {}, "", ""},
        {"wrong case of the status", "Success|vbcrlf||vbcrlf|a|vbcrlf|", false, {}, {}, "", ""},
        {"fewer than three elements", "success|vbcrlf|x", false, {}, {}, "", ""},
        {"empty body", "", false, {}, {}, "", ""},
        {"a page instead of a reply", "<html>busy</html>", false, {}, {}, "", ""},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = ParseRemoteSqlReply(c.body);
        ASSERT_EQ(r.ok(), c.ok) << (r.ok() ? "" : r.error());
        if (!c.ok) {
            // Tests the first character: an empty expected text means that whatever message came
            // is accepted.
            if (*c.error) {
                EXPECT_EQ(r.error(), c.error);
            }
            // A failed result holds no reply, so the comparisons below must not be reached.
            continue;
        }
        EXPECT_EQ(r->fieldNames, c.fields);
        EXPECT_EQ(r->rows, c.rows);
        EXPECT_EQ(r->countText, c.count);
    }
}

// Empty values are kept: two separators in a row give an empty middle value. An empty row gives
// one empty value, not none, which is why it fits a table of one field.
TEST(RemoteSqlWire, SplitRowCutsAtTheValueSeparator) {
    EXPECT_EQ(SplitRow("a|$||$|c"), (std::vector<std::string>{"a", "", "c"}));
    EXPECT_EQ(SplitRow(""), (std::vector<std::string>{""}));
}

}  // namespace
}  // namespace tavlen::common::remote
