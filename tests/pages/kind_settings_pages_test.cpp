#include "pages/kind_settings_pages.h"

#include "common/settings/ini_file.h"
#include "pages/host/hyper_app.h"
#include "papers/composition.h"
#include "papers/papers_fixture.h"
#include "support/browser/headless_browser.h"

namespace tavlen::testing {
namespace {

using platform::browser::HeadlessBrowser;
using platform::browser::HtmlDocument;

// The kinds and points pages on headless browsers, each with its page host and command
// object, driven by clicks and typing.
class KindSettingsPagesTest : public PapersTest {
  protected:
    KindSettingsPagesTest() {
        EXPECT_TRUE(kindsHost.Init(Webtx));
        EXPECT_TRUE(pointsHost.Init(Webtxfz));
        kindsHost.AddObject("ct", kindsCt);
        pointsHost.AddObject("ct", pointsCt);
        pages::BindKindSettingCommands(kindsCt, Webtx, pointsCt, Webtxfz, ctx);
        SetKinds({{3, "多项选择题", "20", "1"}, {2, "单<选>'题", "10", "1"}});
    }
    std::string Ini(const std::string& key) {
        return common::IniRead(ctx.IniPath(), "xhqset", key);
    }
    // The column is joined into the SQL because a placeholder can stand only for a value; the
    // tests pass the literals "ts" and "tf". Without a value the result is "(none)", so the
    // comparison in the test fails instead of an empty optional being read.
    std::string Stored(const std::string& column, int id) {
        auto v =
            dbs.work.QueryValue("SELECT " + column + " FROM txsetb WHERE ID = ?", {id}).value();
        return v ? v->asText() : "(none)";
    }

    // The text of every table row, blanks removed.
    static std::vector<std::string> RowTexts(HeadlessBrowser& b) {
        std::vector<std::string> rows;
        for (auto* node : b.document().Elements()) {
            if (!node->IsElement("tr")) continue;
            std::string text;
            // Going byte by byte is right for UTF-8, as no byte of a multi-byte character equals a
            // blank or a newline. Dropping both keeps the expected strings independent of the
            // layout of the page source.
            for (char c : HtmlDocument::Text(*node))
                if (c != ' ' && c != '\n') text += c;
            rows.push_back(text);
        }
        return rows;
    }

    // Declared before the hosts, so that the browsers outlive the hosts that were initialised with
    // them.
    HeadlessBrowser Webtx, Webtxfz;
    pages::HyperApp kindsHost{ctx.log}, pointsHost{ctx.log};
    pages::Classhtml kindsCt, pointsCt;
};

TEST_F(KindSettingsPagesTest, TheKindsPageShowsEveryKindInTableOrderEscaped) {
    pages::Tktxdisp(ctx, Webtx);
    auto& doc = Webtx.document();
    ASSERT_EQ(doc.ElementsNamed("sl3").size(), 1u);
    EXPECT_EQ(Webtx.ElementValue("sl3"), "20");
    EXPECT_EQ(Webtx.ElementValue("sl2"), "10");
    EXPECT_EQ(Webtx.ElementValue("tx2"), "单<选>'题数量");  // a value, not markup
    EXPECT_EQ(Webtx.ElementChecked("xz2"), true);
    EXPECT_EQ(Webtx.Attribute("sz3", "href"), "happ://ct.txset(3)");
    // Table order: 多项选择题 (id 3) before the kind of id 2.
    EXPECT_EQ(RowTexts(Webtx),
              (std::vector<std::string>{"多项选择题数量修改", "单<选>'题数量修改"}));
}

TEST_F(KindSettingsPagesTest, ACountIsStoredAsItsAbsoluteValueUpTo200) {
    struct Case {
        std::string typed;
        std::string stored;
        std::string message;
    };
    // The cases run in sequence on one row, so an expected value can come from the case before:
    // 250 is refused and the 30 stored for "-30" stays. A text without a number counts as 0, and
    // 200 itself is still accepted.
    for (const Case& c :
         std::vector<Case>{{"-30", "30", "多项选择题数量修改成功！当前数量为：30"},
                           {"250", "30", "单个题型的数量范围为 0～200 请重新输入！"},
                           {"abc", "0", "多项选择题数量修改成功！当前数量为：0"},
                           {"200", "200", "多项选择题数量修改成功！当前数量为：200"},
                           {"2.5", "2.5", "多项选择题数量修改成功！当前数量为：2.5"}}) {
        pages::Tktxdisp(ctx, Webtx);
        ASSERT_TRUE(Webtx.Type("sl3", c.typed));
        ASSERT_TRUE(Webtx.Click("sz3"));
        EXPECT_EQ(Stored("ts", 3), c.stored) << c.typed;
        EXPECT_EQ(prompt.messages.back(), c.message);
        // The page is written again with the stored value.
        EXPECT_EQ(Webtx.ElementValue("sl3"), c.stored);
    }
}

TEST_F(KindSettingsPagesTest, UntickingAKindStoresItSilentlyAndTheNextPaperLeavesItOut) {
    pages::Tktxdisp(ctx, Webtx);
    // The number of written pages is taken before the click, to show that unticking stores the
    // flag without writing the page again.
    const int written = Webtx.pagesWritten();
    ASSERT_TRUE(Webtx.Click("xz3"));
    EXPECT_EQ(Stored("tf", 3), "0");
    EXPECT_TRUE(prompt.messages.empty());
    EXPECT_EQ(Webtx.pagesWritten(), written);
    // Read by id, the kind with id 2 is kinds[0] and the one with id 3 is kinds[1], the reverse of
    // the table order.
    const auto kinds = papers::ReadKindSettings(dbs.work, papers::KindSettingOrder::ById);
    ASSERT_EQ(kinds.size(), 2u);
    EXPECT_FALSE(kinds[1].included);
    ASSERT_TRUE(Webtx.Click("xz3"));
    EXPECT_EQ(Stored("tf", 3), "1");
}

TEST_F(KindSettingsPagesTest, PointsAreShownWithOneDecimalAndSavedAllOrNone) {
    // 0.75 and 0.25 lie exactly halfway between two tenths, also in binary, so 0.8 and 0.3 show
    // that halves are rounded up; rounding to even would give 0.2 for the second.
    ASSERT_TRUE(common::IniWrite(ctx.IniPath(), "xhqset", "dxtfz", "0.75").ok());
    ASSERT_TRUE(common::IniWrite(ctx.IniPath(), "xhqset", "duoxtfz", "0.25").ok());
    ASSERT_TRUE(common::IniWrite(ctx.IniPath(), "xhqset", "pdtfz", "1").ok());
    pages::Tktxfzdisp(ctx, Webtxfz);
    EXPECT_EQ(Webtxfz.ElementValue("fzsl2"), "0.8");
    EXPECT_EQ(Webtxfz.ElementValue("fzsl3"), "0.3");
    EXPECT_EQ(Webtxfz.ElementValue("fzsl4"), "1.0");

    // A value that is not a number stores nothing, the others neither.
    ASSERT_TRUE(Webtxfz.Type("fzsl2", "2"));
    ASSERT_TRUE(Webtxfz.Type("fzsl4", "1.5分"));
    ASSERT_TRUE(Webtxfz.Click("fzsz4"));
    EXPECT_EQ(prompt.messages.back(), "判断题的分值必须是数字，请重新输入！");
    EXPECT_EQ(Ini("dxtfz"), "0.75");
    EXPECT_EQ(Ini("pdtfz"), "1");

    // Saving what the page shows stores the shown values.
    pages::Tktxfzdisp(ctx, Webtxfz);
    ASSERT_TRUE(Webtxfz.Type("fzsl3", "-2"));
    // The button belongs to kind 2 although the box typed into is that of kind 3: one click saves
    // the boxes together. So dxtfz moves from 0.75 to the rounded 0.8, 1.0 is stored as 1, and a
    // negative value is accepted.
    ASSERT_TRUE(Webtxfz.Click("fzsz2"));
    EXPECT_EQ(prompt.messages.back(), "题型分值修改成功！");
    EXPECT_EQ(Ini("dxtfz"), "0.8");
    EXPECT_EQ(Ini("duoxtfz"), "-2");
    EXPECT_EQ(Ini("pdtfz"), "1");
    EXPECT_EQ(Webtxfz.ElementValue("fzsl3"), "-2.0");
}

TEST_F(KindSettingsPagesTest, TheOverviewListsTheSubjectsOnAtLeastNineRows) {
    pages::Tkgkdisp(ctx, Webtx);
    auto rows = RowTexts(Webtx);
    ASSERT_EQ(rows.size(), 11u);  // empty bank: header and rows 0..9, all empty
    EXPECT_EQ(rows[1], "");

    // Four questions in three subjects: 法规 comes twice and gives one row with the count 2. Row 1
    // holds the total and rows 2 to 4 the subjects, and empty rows fill the table up to the same
    // 11 as before.
    for (const char* subject : {"法规", "实务", "法规", "<综合>"})
        bank.Add(Question(subject, "章节练习", "第一章"));
    pages::Tkgkdisp(ctx, Webtx);
    rows = RowTexts(Webtx);
    ASSERT_EQ(rows.size(), 11u);
    EXPECT_EQ(rows[0], "序号名称数量");
    EXPECT_EQ(rows[1], "题库总数4");
    EXPECT_EQ(rows[2], "1<综合>1");
    EXPECT_EQ(rows[3], "2实务1");
    EXPECT_EQ(rows[4], "3法规2");
    for (size_t i = 5; i < rows.size(); ++i) EXPECT_EQ(rows[i], "") << i;

    // Shown again after the bank changed: the counts follow.
    bank.Add(Question("法规", "章节练习", "第二章"));
    pages::Tkgkdisp(ctx, Webtx);
    rows = RowTexts(Webtx);
    EXPECT_EQ(rows[1], "题库总数5");
    EXPECT_EQ(rows[4], "3法规3");
}

}  // namespace
}  // namespace tavlen::testing
