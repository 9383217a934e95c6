/*
 * Checks how one attribute is read from the children of an indexed child of the XML root, first
 * from text in memory and then from files. Both readers answer an index or a file they cannot use
 * with an empty list instead of an error.
 */
#include "common/util/xml_attribute_list.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/temp_dir.h"

namespace tavlen::common {
namespace {

using Values = std::vector<std::string>;

TEST(ReadXmlAttributeList, TakesTheChildrenOfTheRootsChildAtIndex) {
    // White space between elements is no child; a comment is one, without attributes.
    const std::string xml =
        "<?xml version=\"1.0\"?>\n<u>\n  <a/>\n  <b/>\n  <files>\n"
        "    <f path=\"x\" ver=\"1\"/>\n    <!-- note -->\n    <f path=\"y\" ver=\"  \"/>\n"
        "    <f ver=\"3\"/>\n  </files>\n</u>\n";
    EXPECT_EQ(common::ReadXmlAttributeListFromText(xml, 2, "path"), (Values{"x", "", "y", ""}));
    // The second f has a ver of two spaces, which comes back as empty text just like a missing
    // attribute.
    EXPECT_EQ(common::ReadXmlAttributeListFromText(xml, 2, "ver"), (Values{"1", "", "", "3"}));
    // Element 0 has no children, 3 lies past the last child and -1 before the first.
    EXPECT_EQ(common::ReadXmlAttributeListFromText(xml, 0, "path"), Values{});
    EXPECT_EQ(common::ReadXmlAttributeListFromText(xml, 3, "path"), Values{});
    EXPECT_EQ(common::ReadXmlAttributeListFromText(xml, -1, "path"), Values{});
}

TEST(ReadXmlAttributeList, AnUnreadableOrMissingFileListsNothing) {
    testing::TempDir dir;
    EXPECT_EQ(common::ReadXmlAttributeList(dir.file("none.xml"), 2, "path"), Values{});
    std::ofstream(dir.file("bad.xml")) << "<u><a/><b/><files><f path=\"x\"/>";
    EXPECT_EQ(common::ReadXmlAttributeList(dir.file("bad.xml"), 2, "path"), Values{});
    std::ofstream(dir.file("good.xml")) << "<u><a/><b/><files><f path=\"x\"/></files></u>";
    EXPECT_EQ(common::ReadXmlAttributeList(dir.file("good.xml"), 2, "path"), Values{"x"});
}

}  // namespace
}  // namespace tavlen::common
