// The local information tabs: the related-material page, its index and tree, the guide page,
// the files under help/ and the escaping of the information file's texts.
#include "shell/info_pages/info_pages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/util/file_text.h"
#include "papers/papers_fixture.h"
#include "platform/text/gbk.h"
#include "shell/info_pages/info_pages_html.h"
#include "support/browser/headless_browser.h"

namespace tavlen::testing {
namespace {

using platform::browser::HtmlDocument;
using platform::browser::HtmlNode;

// Fills the two tables of the information file through Entry and Guide, has InfoPages render into
// a headless browser and reads the result back from the parsed page.
class InfoPagesTest : public PapersTest {
  protected:
    // A failed ASSERT in a helper leaves only the helper, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well.
    void Entry(const std::string& id, const std::string& title, const std::string& content) {
        ASSERT_TRUE(dbs.info
                        .Execute("INSERT INTO 考试信息表 (id, 标题, 内容) VALUES (?, ?, ?)",
                                 {id, title, content})
                        .ok());
    }
    // Unlike Entry, this stores title and content encoded. The codec has the same shift as the one
    // given to the pages, so the guide page can decode them.
    void Guide(int id, const std::string& title, const std::string& content) {
        ASSERT_TRUE(dbs.info
                        .Execute("INSERT INTO wdb (ID, 标题, 内容) VALUES (?, ?, ?)",
                                 {id, codec.JmEn(title), codec.JmEn(content)})
                        .ok());
    }
    // The index cells of the shown page, in order.
    std::vector<HtmlNode*> IndexCells() {
        // Empty filler cells carry the same class and are collected too, so counts here come in
        // whole rows of four.
        std::vector<HtmlNode*> cells;
        for (HtmlNode* n : brw.document().Elements())
            if (n->IsElement("td") && n->AttributeOr("class") == "buttona") cells.push_back(n);
        return cells;
    }
    std::vector<std::string> Anchors() {
        std::vector<std::string> names;
        // Links without a name attribute are passed over; only jump targets count.
        for (HtmlNode* n : brw.document().Elements())
            if (n->IsElement("a") && n->Attribute("name")) names.push_back(*n->Attribute("name"));
        return names;
    }
    bool HasElement(const std::string& tag) {
        for (HtmlNode* n : brw.document().Elements())
            if (n->IsElement(tag)) return true;
        return false;
    }
    // Clicks an index cell as the user would.
    void ClickCell(HtmlNode& cell) {
        // The browser clicks by element id, so the cell is given one. The id stays on the cell, so
        // a second cell clicked on the same page would share it.
        cell.SetAttribute("id", "clicked-cell");
        ASSERT_TRUE(brw.Click("clicked-cell"));
    }
    // An unreadable file gives an empty string. A check that some text is absent would then pass
    // by itself, so pair it with one that expects text to be present.
    std::string FileText(const char* relative) {
        auto bytes = common::ReadFileBytes(folder.path(relative));
        return bytes ? *bytes : "";
    }

    // Declared before the pages, which are built from it.
    common::jmjm codec{folder.edition().CodecShift};
    platform::browser::HeadlessBrowser brw;
    shell::InfoPages pages{ctx, codec};
};

TEST_F(InfoPagesTest, IndexRowsHoldFourCountedEntriesAndFillTheLastRow) {
    // The index is laid out in rows of four: five entries take two rows, so three of the eight
    // cells are filler. No entries give no row at all, and four leave nothing to fill.
    struct Case {
        int counted;
        std::size_t filler;
    };
    for (const Case c : {Case{0, 0}, Case{4, 0}, Case{5, 3}}) {
        SCOPED_TRACE(c.counted);
        // The fixture lives through the whole loop, so each case first drops the rows of the one
        // before.
        ASSERT_TRUE(dbs.info.Execute("DELETE FROM 考试信息表").ok());
        // The contents are longer than three characters, so every entry is counted.
        for (int i = 1; i <= c.counted; ++i)
            ASSERT_NO_FATAL_FAILURE(Entry("00" + std::to_string(i), "标题" + std::to_string(i),
                                          "第" + std::to_string(i) + "条内容"));
        pages.infoToWeb(brw);
        const auto cells = IndexCells();
        ASSERT_EQ(cells.size(), static_cast<std::size_t>(c.counted) + c.filler);
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const std::string label = HtmlDocument::Text(*cells[i]);
            if (i < static_cast<std::size_t>(c.counted))
                EXPECT_EQ(label, std::to_string(i + 1) + "、标题" + std::to_string(i + 1));
            else
                EXPECT_EQ(label, "");
        }
        // Filler cells bring no anchor with them.
        EXPECT_EQ(Anchors().size(), static_cast<std::size_t>(c.counted));
    }
}

TEST_F(InfoPagesTest, ShortContentIsInTheTreeButNotOnThePage) {
    // Content counts from four characters on, measured after trimming. With its blanks, " 三个字 "
    // would be five long and pass. Bytes would not do either, as three such characters take nine
    // bytes in UTF-8.
    ASSERT_NO_FATAL_FAILURE(Entry("001", "概况", "这是四个字以上的内容"));
    ASSERT_NO_FATAL_FAILURE(Entry("002", "三字", " 三个字 "));
    ASSERT_NO_FATAL_FAILURE(Entry("003", "空白", "   ab   "));
    ASSERT_NO_FATAL_FAILURE(Entry("004", "报名", "报名须知全文"));
    pages.infoToWeb(brw);
    EXPECT_EQ(Anchors(), (std::vector<std::string>{"001", "004"}));
    // The numbering counts the shown entries only.
    ASSERT_EQ(IndexCells().size(), 4u);
    EXPECT_EQ(HtmlDocument::Text(*IndexCells()[1]), "2、报名");
    // The tree takes all four entries whatever their length, each under "K_" plus its id.
    std::vector<std::string> keys;
    for (const auto& n : pages.tree().nodes.nodes()) keys.push_back(n.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"Root", "K_001", "K_002", "K_003", "K_004"}));
}

// Each three digits of an id are one level: 001001 hangs under 001. An entry whose parent is
// absent goes under Root, and a repeated id is dropped, so the second 002 leaves no node. Three
// nodes end up directly under Root (001, 002 and 009001), so the first three nodes of the list are
// expanded: Root, K_001 and K_001001.
TEST_F(InfoPagesTest, TreeFollowsTheIdLevelsAndExpandsByPosition) {
    ASSERT_NO_FATAL_FAILURE(Entry("001", "一", "内容内容"));
    ASSERT_NO_FATAL_FAILURE(Entry("001001", "一之一", "内容内容"));
    ASSERT_NO_FATAL_FAILURE(Entry("001001001", "一之一之一", "内容内容"));
    ASSERT_NO_FATAL_FAILURE(Entry("002", "二", "内容内容"));
    ASSERT_NO_FATAL_FAILURE(Entry("009001", "孤儿", "内容内容"));  // its parent 009 is missing
    ASSERT_NO_FATAL_FAILURE(Entry("002", "重复", "内容内容"));
    const shell::InfoTree t = shell::BuildInfoTree(*shell::ReadRelatedMaterial(dbs.info));
    struct Expect {
        const char* key;
        const char* parent;
        const char* text;
        // True for Root and the nodes directly below it, false for deeper ones.
        bool first;
    };
    const Expect expected[] = {
        {"Root", "", "考试相关资料", true},     {"K_001", "Root", "一", true},
        {"K_001001", "K_001", "一之一", false}, {"K_001001001", "K_001001", "一之一之一", false},
        {"K_002", "Root", "二", true},          {"K_009001", "Root", "孤儿", true}};
    // Must stop the test on a mismatch, because the loop below indexes the nodes by the expected
    // count.
    ASSERT_EQ(t.nodes.nodes().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const auto& n = t.nodes.nodes()[i];
        EXPECT_EQ(n.key, expected[i].key);
        EXPECT_EQ(n.parentKey, expected[i].parent);
        EXPECT_EQ(n.text, expected[i].text);
        EXPECT_EQ(n.firstPicture, expected[i].first);
    }
    // After the k-th first-level node, the k-th node of the list is expanded.
    EXPECT_EQ(t.expandedKeys, (std::vector<std::string>{"Root", "K_001", "K_001001"}));
}

TEST_F(InfoPagesTest, IndexCellsAndTreeNodesJumpToTheAnchor) {
    ASSERT_NO_FATAL_FAILURE(Entry("001", "一", "内容内容"));
    // An apostrophe placed in the page as it stands would cut short a single-quoted string, so
    // this id shows that the jump target survives quoting.
    ASSERT_NO_FATAL_FAILURE(Entry("0'1", "引号", "内容内容"));
    pages.infoToWeb(brw);
    const auto cells = IndexCells();
    ASSERT_EQ(cells.size(), 4u);
    ASSERT_NO_FATAL_FAILURE(ClickCell(*cells[1]));
    pages.trv2_Click("K_001", brw);
    // Root stands for no entry, so this click adds no navigation: the list below holds only the
    // cell's jump and the one for K_001, whose target is the key without "K_".
    pages.trv2_Click("Root", brw);
    EXPECT_EQ(brw.otherNavigations(), (std::vector<std::string>{"#0'1", "#001"}));
    EXPECT_EQ(Anchors(), (std::vector<std::string>{"001", "0'1"}));
}

// The first content stays plain text although it holds tags. The second, which opens with the 网页
// comment, is shown as HTML, but without its script and its script-bearing attributes.
TEST_F(InfoPagesTest, TextsFromTheFileAreEscapedAndHtmlContentIsFiltered) {
    ASSERT_NO_FATAL_FAILURE(
        Entry("001", "<img src=x onerror=alert(1)>标题", "第一行<b>粗</b>\r\n第二行"));
    ASSERT_NO_FATAL_FAILURE(Entry("002", "网页",
                                  "<!-- 网页 --><p>段落<b>粗体</b></p><script>alert(1)</script>"
                                  "<img src='javascript:alert(2)' onerror='alert(3)'>"));
    pages.infoToWeb(brw);
    EXPECT_FALSE(HasElement("script"));
    // Looks at every element rather than at the image alone, so it holds whether the filter drops
    // the image or only strips its attributes.
    for (HtmlNode* n : brw.document().Elements()) {
        EXPECT_EQ(n->Attribute("onerror"), nullptr);
        EXPECT_EQ(n->AttributeOr("src").find("javascript:"), std::string::npos);
    }
    const std::string text = HtmlDocument::Text(brw.document().root());
    EXPECT_NE(text.find("<img src=x onerror=alert(1)>标题"), std::string::npos);
    // The tags stay text; the line break shows as a break.
    const std::string line1 = "第一行<b>粗</b>";
    const auto at = text.find(line1);
    // The position is used as an index below, so a miss has to end the test here.
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(text[at + line1.size()], '\n');
    // Only newlines may lie between the two lines; a carriage return left over from the "\r\n"
    // would fail this.
    EXPECT_EQ(text.find_first_not_of('\n', at + line1.size()), text.find("第二行", at));
    // The HTML content keeps its own markup.
    EXPECT_NE(text.find("段落粗体"), std::string::npos);
    // The single bold element is 粗体 from the HTML entry. The plain entry's tags would raise the
    // count to two if they were parsed.
    int bold = 0;
    for (HtmlNode* n : brw.document().Elements()) bold += n->IsElement("b");
    EXPECT_EQ(bold, 1);
}

TEST_F(InfoPagesTest, GuideSkipsEmptyContentAndNumbersOn) {
    // Rows go in out of order and come out by ID. Row 2 is empty and skipped, and the anchors are
    // running numbers, not IDs: rows 1, 3 and 4 become 1, 2 and 3. The one-character content of
    // row 4 is shown, so the related page's minimum length does not apply here.
    ASSERT_NO_FATAL_FAILURE(Guide(3, "第三", "三的内容\r\n下一行"));
    ASSERT_NO_FATAL_FAILURE(Guide(1, "第一", "一的内容"));
    ASSERT_NO_FATAL_FAILURE(Guide(2, "空的", ""));
    ASSERT_NO_FATAL_FAILURE(Guide(4, "<i>第四</i>", "四"));
    pages.infoToWeb_wdb(brw);
    EXPECT_EQ(Anchors(), (std::vector<std::string>{"1", "2", "3"}));
    const auto cells = IndexCells();
    ASSERT_EQ(cells.size(), 4u);
    EXPECT_EQ(HtmlDocument::Text(*cells[0]), "1、第一");
    EXPECT_EQ(HtmlDocument::Text(*cells[1]), "2、第三");
    EXPECT_EQ(HtmlDocument::Text(*cells[2]), "3、<i>第四</i>");
    EXPECT_EQ(HtmlDocument::Text(*cells[3]), "");
    const std::string text = HtmlDocument::Text(brw.document().root());
    EXPECT_NE(text.find("三的内容\n"), std::string::npos);
    EXPECT_NE(text.find("下一行"), std::string::npos);
    EXPECT_NE(text.find("应用指南"), std::string::npos);
    EXPECT_EQ(brw.url(), folder.path(shell::kGuidePageFile));
}

// Pins the exact closing markup of the index. In the guide, four entries make one full row and one
// closing. Five make two rows, and the part row adds one more, which gives three. The related page
// has no such extra: its single part row closes once.
TEST_F(InfoPagesTest, GuideIndexClosesOnceMoreForAPartRow) {
    const std::string close = "</tr></table></td></tr></table>";
    auto closings = [&](const std::string& page) {
        std::size_t n = 0;
        for (auto at = page.find(close); at != std::string::npos; at = page.find(close, at + 1))
            ++n;
        return n;
    };
    std::vector<shell::InfoEntry> entries;
    for (int i = 1; i <= 4; ++i) entries.push_back({std::to_string(i), "t", "c"});
    EXPECT_EQ(closings(shell::GuidePage("", "/p", entries)), 1u);
    // The one-character contents are too short to be counted, so this page has no index row to
    // close.
    EXPECT_EQ(closings(shell::RelatedMaterialPage("", "/p", entries)), 0u);
    entries.push_back({"5", "t", "cccc"});
    EXPECT_EQ(closings(shell::GuidePage("", "/p", entries)), 3u);
    EXPECT_EQ(closings(shell::RelatedMaterialPage("", "/p", {entries.back()})), 1u);
}

TEST_F(InfoPagesTest, PagesAreWrittenAnewUnderHelpOnEveryClick) {
    // The streams below are temporaries, so each file is closed and complete before the page is
    // built.
    std::filesystem::create_directories(folder.path("help"));
    // The head is a GBK file.
    std::ofstream(folder.path("help/1.dat"))
        << platform::text::Utf8ToGbk("<html><head><title>资料</title></head>");
    std::ofstream(folder.path(shell::kRelatedPageFile)) << "stale page";
    ASSERT_NO_FATAL_FAILURE(Entry("001", "第一版", "内容内容"));
    pages.infoToWeb(brw);
    EXPECT_EQ(brw.url(), folder.path(shell::kRelatedPageFile));
    std::string page = FileText(shell::kRelatedPageFile);
    EXPECT_EQ(page.find("stale"), std::string::npos);
    // Found as UTF-8 text, so the GBK head was converted on its way into the page.
    EXPECT_NE(page.find("<title>资料</title>"), std::string::npos);
    EXPECT_NE(page.find("第一版"), std::string::npos);
    ASSERT_TRUE(dbs.info.Execute("UPDATE 考试信息表 SET 标题 = '第二版'").ok());
    pages.infoToWeb(brw);
    page = FileText(shell::kRelatedPageFile);
    EXPECT_EQ(page.find("第一版"), std::string::npos);
    EXPECT_NE(page.find("第二版"), std::string::npos);
    // The tree is built anew along with the page; the old title does not linger in it.
    EXPECT_EQ(pages.tree().nodes.nodes().back().text, "第二版");
    EXPECT_TRUE(prompt.messages.empty());
}

TEST_F(InfoPagesTest, UnreadableFileOrUnwritableFolderIsReportedOnce) {
    // With the table gone the read fails, and the browser must stay where it was, without a
    // half-built page.
    ASSERT_TRUE(dbs.info.Execute("DROP TABLE wdb").ok());
    pages.infoToWeb_wdb(brw);
    EXPECT_EQ(prompt.messages, std::vector<std::string>{shell::kInfoUnreadableMessage});
    EXPECT_EQ(brw.url(), "about:blank");

    // Cleared so that the second failure is counted on its own.
    prompt.messages.clear();
    ASSERT_NO_FATAL_FAILURE(Entry("001", "一", "内容内容"));
    // help/tmp.html cannot be written where a folder of that name stands.
    std::filesystem::create_directories(folder.path(shell::kRelatedPageFile) + "/x");
    pages.infoToWeb(brw);
    EXPECT_EQ(prompt.messages, std::vector<std::string>{shell::kInfoPageNotWrittenMessage});
    EXPECT_EQ(brw.url(), "about:blank");
    // The tree is built all the same.
    EXPECT_EQ(pages.tree().nodes.nodes().size(), 2u);
}

// Every picture the pages name ships under data/help/imghelp, spelt as the page spells it.
TEST_F(InfoPagesTest, EveryPictureThePagesNameShips) {
    // The pages put this folder in front of their picture names, so every address found can be
    // checked directly as a file path.
    const std::string data = std::string(TAVLEN_SOURCE_DIR) + "/data";
    std::vector<shell::InfoEntry> entries = {{"001", "t", "content"}};
    int pictures = 0;
    for (const std::string& page :
         {shell::RelatedMaterialPage("", data, entries), shell::GuidePage("", data, entries)}) {
        HtmlDocument doc(page);
        for (HtmlNode* n : doc.Elements()) {
            for (const char* attribute : {"src", "background"}) {
                const std::string* address = n->Attribute(attribute);
                if (!address) continue;
                ++pictures;
                EXPECT_TRUE(std::filesystem::is_regular_file(*address)) << *address;
            }
        }
    }
    // Without a lower limit the loop would also pass if the pages named no pictures or the
    // attributes were not found.
    EXPECT_GE(pictures, 10);
}

}  // namespace
}  // namespace tavlen::testing
