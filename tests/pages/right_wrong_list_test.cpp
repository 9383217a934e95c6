/*
 * Fills zwb with judged rows, drives the right/wrong list through its button and filter handlers,
 * and reads back the numbers on the page and the list's own state. ShowRightWrongList sets the
 * filter, the starting row and the page size; the buttons then move inside that filter, and
 * Combo1_Click changes it. The verdicts and marks come from zwb, while stems, options and
 * explanations belong to the bank question that the row names by 标识. Rows must therefore exist in
 * both places before the list is shown.
 */
#include "pages/right_wrong/right_wrong_list.h"

#include "pages_fixture.h"

namespace tavlen::testing {
namespace {

class RightWrongListTest : public PagesTest {
  protected:
    // zwb rows 1..n for one bank question each; verdict and mark by row number.
    void Fill(
        int n, const std::function<std::string(int)>& verdict,
        const std::function<int(int)>& mark = [](int) { return 0; }) {
        // The key B and the answer A are the same in all rows, so a row counts as right or wrong
        // by its 正误情况 alone and not by comparing the two.
        for (int i = 1; i <= n; ++i) {
            auto id = Add(Question("单项选择题", "题干" + std::to_string(i), "B"));
            ASSERT_TRUE(dbs.work
                            .Execute("insert into zwb (题号, 标识, 单多判, 正确项, 选择项, "
                                     "正误情况, 标记, 试卷) values (?, ?, ?, ?, ?, ?, ?, ?)",
                                     {i, std::to_string(id), "单项选择题", "B", "A", verdict(i),
                                      mark(i), "药学_卷一"})
                            .ok());
        }
    }
    // The numbers shown on the page, in order.
    std::vector<int> Numbers() {
        std::vector<int> out;
        for (auto* b : AllElements(page, "b")) {
            std::string t = TextOf(b);
            auto at = t.find(")第");
            // The offset is in bytes: the bracket takes one and 第 three in UTF-8, so the digits
            // begin 4 bytes on. stoi stops at the first character after them.
            if (at != std::string::npos) out.push_back(std::stoi(t.substr(at + 4)));
        }
        return out;
    }
    static std::vector<int> Range(int from, int to) {
        std::vector<int> v;
        for (int i = from; i <= to; ++i) v.push_back(i);
        return v;
    }

    platform::browser::HeadlessBrowser page;  // frmMain.WebBrowser2
    // This is the real list, unlike the recording rightWrongList of the base fixture. It is built
    // on page, which must be declared first.
    pages::RightWrongList list{dbs.work, dbs.bank, root.codec(), display, page};
};

TEST_F(RightWrongListTest, PagesThroughFortyFiveRows) {
    // 45 rows at 20 a page make three pages: 1 to 20, 21 to 40 and a short last one with 41 to 45.
    Fill(45, [](int) { return "错误"; });
    list.ShowRightWrongList(papers::kAllTestedFilter, 1, 20);
    EXPECT_EQ(Numbers(), Range(1, 20));
    EXPECT_EQ(list.state().status, "正误明细情况显示完毕!(20题/页,第1页,共3页)");
    list.XPButton4_Click();
    EXPECT_EQ(Numbers(), Range(21, 40));
    list.XPButton4_Click();
    EXPECT_EQ(Numbers(), Range(41, 45));
    EXPECT_EQ(list.state().status, "正误明细情况显示完毕!(20题/页,第3页,共3页)");
    // Past the last page: page 3 stays on screen.
    list.XPButton4_Click();
    EXPECT_EQ(list.state().page, 3);
    EXPECT_EQ(Numbers(), Range(41, 45));
    // XPButton7 goes from page 3 straight to page 1, and XPButton6 below jumps to the last page.
    // XPButton5, pressed on page 1, leaves page 1 on screen.
    list.XPButton7_Click();
    EXPECT_EQ(Numbers(), Range(1, 20));
    list.XPButton5_Click();
    EXPECT_EQ(list.state().page, 1);
    EXPECT_EQ(Numbers(), Range(1, 20));
    list.XPButton6_Click();
    EXPECT_EQ(list.state().page, 3);
    EXPECT_EQ(Numbers(), Range(41, 45));
}

TEST_F(RightWrongListTest, PageBoundariesOfFortyAndSevenRows) {
    Fill(40, [](int) { return "正确"; });
    // The second argument is a row number and not a page number: row 21 with 20 rows a page opens
    // page 2.
    list.ShowRightWrongList(papers::kAllTestedFilter, 21, 20);
    EXPECT_EQ(Numbers(), Range(21, 40));
    // 40 rows fill exactly two pages, so there is no empty third one. The status says that no rows
    // were found, while page 2 and its rows stay.
    list.XPButton4_Click();
    EXPECT_EQ(list.state().page, 2);
    EXPECT_EQ(list.state().status, pages::kNoRightWrongRows);
    EXPECT_EQ(Numbers(), Range(21, 40));
    list.XPButton6_Click();
    EXPECT_EQ(list.state().page, 2);

    ASSERT_TRUE(dbs.work.Execute("delete from zwb where 题号 > 7").ok());
    list.Combo1_Click("回答正确的题目");
    EXPECT_EQ(Numbers(), Range(1, 7));
    // When all the rows fit on one page, the status gives their number as the page size, here 7.
    // The short third page of 45 rows still says 20.
    EXPECT_EQ(list.state().status, "正误明细情况显示完毕!(7题/页,第1页,共1页)");
}

TEST_F(RightWrongListTest, SixFiltersSelectTheirRows) {
    const char* verdicts[] = {"正确", "错误", "未做", "主观题", "1"};
    // The five verdicts repeat, so rows 1 and 6 are right, 2 and 7 wrong, 3 and 8 not done. Rows 1
    // to 3 carry the mark -1 and the others 0.
    Fill(
        10, [&](int i) { return verdicts[(i - 1) % 5]; }, [](int i) { return i <= 3 ? -1 : 0; });
    // Rows 5 and 10 have the verdict "1" and are missing from 全部测试的题目. The mark filters ignore the
    // verdict, so 未标记的题目 still lists both.
    struct Case {
        const char* filter;
        std::vector<int> rows;
    } cases[] = {
        {"回答正确的题目", {1, 6}},
        {"回答错误的题目", {2, 7}},
        {"全部测试的题目", {1, 2, 3, 4, 6, 7, 8, 9}},
        {"已标记的题目", {1, 2, 3}},
        {"未标记的题目", Range(4, 10)},
        {"未做的题目", {3, 8}},
    };
    ASSERT_EQ(pages::RightWrongFilters().size(), 6u);
    for (const Case& c : cases) {
        list.Combo1_Click(c.filter);
        EXPECT_EQ(Numbers(), c.rows) << c.filter;
        EXPECT_EQ(list.state().rowCount, static_cast<int>(c.rows.size())) << c.filter;
    }
    // A text outside the six selects nothing.
    list.Combo1_Click("其他");
    EXPECT_EQ(list.state().rowCount, 0);
}

TEST_F(RightWrongListTest, EmptyFilterBlanksAndNamesItself) {
    Fill(3, [](int) { return "正确"; });
    list.ShowRightWrongList(papers::kAllTestedFilter, 1, 20);
    // No row is marked, so the page that was just filled has to be blanked; otherwise rows of the
    // previous filter would stay under the new one.
    list.Combo1_Click("已标记的题目");
    EXPECT_EQ(page.url(), "about:blank");
    EXPECT_EQ(list.state().status, pages::kNoRightWrongRows);
    // Asking for the last page of an empty filter changes the status from the general text to one
    // that names the filter.
    list.XPButton6_Click();
    EXPECT_EQ(list.state().status, "提示：没有查询到[已标记的题目]");
    EXPECT_EQ(page.url(), "about:blank");
}

TEST_F(RightWrongListTest, KeepsItsPageApartFromTheTestPage) {
    Fill(45, [](int) { return "错误"; });
    list.ShowRightWrongList(papers::kAllTestedFilter, 1, 20);
    list.XPButton4_Click();
    // The main test page moves its own counters; the list's next page is still page 3.
    session.mainQuestionNumber = 1;
    // If the list used this count, 300 rows would give it 15 pages; its own 45 rows still end at
    // page 3.
    session.mainRowCount = 300;
    list.XPButton4_Click();
    EXPECT_EQ(Numbers(), Range(41, 45));
    // "末页" counts afresh: after rows went away it lands on the last page there is.
    ASSERT_TRUE(dbs.work.Execute("delete from zwb where 题号 > 25").ok());
    list.XPButton6_Click();
    // The 25 rows left make two pages, and the second holds rows 21 to 25.
    EXPECT_EQ(list.state().page, 2);
    EXPECT_EQ(Numbers(), Range(21, 25));
    // A new hand-in shows page 1 of every judged row.
    list.ShowRightWrongList(papers::kAllTestedFilter, 1, 20);
    EXPECT_EQ(list.state().page, 1);
    EXPECT_EQ(Numbers(), Range(1, 20));
}

TEST_F(RightWrongListTest, AnswerCellsByKindAndVerdict) {
    auto judge = Add(Question("判断题", "判断", "T"));
    auto subjective = Add(Question("简答题", "简述", "", {"参考答案文本"}));
    auto noExplanation = Add(Question("单项选择题", "无解析", "C"));
    // The explanation is blanked in the bank, because zwb has no column for it in these inserts.
    ASSERT_TRUE(
        dbs.bank.Execute("update 题库表 set 答案解释 = '' where 标识 = ?", {noExplanation}).ok());
    // Unlike Fill, this sets the kind, key and given answer row by row, since the answer cells
    // depend on them.
    auto add = [&](int n, std::int64_t id, const char* kind, const char* key, const char* given,
                   const char* verdict) {
        ASSERT_TRUE(dbs.work
                        .Execute("insert into zwb (题号, 标识, 单多判, 正确项, 选择项, 正误情况, "
                                 "标记, 试卷) values (?, ?, ?, ?, ?, ?, 0, '药学_卷<一>')",
                                 {n, std::to_string(id), kind, key, given, verdict})
                        .ok());
    };
    add(1, judge, "判断题", "T", "A", "正确");
    // The given answer contains a b tag. Written as markup, it would add a fourth b element to the
    // three that hold the row numbers.
    add(2, subjective, "简答题", "", "我的<b>回答</b>", "主观题");
    add(3, noExplanation, "单项选择题", "C", "未做", "未做");
    list.ShowRightWrongList(papers::kAllTestedFilter, 1, 20);
    std::string body = TextOf(FirstElement(page, "body"));
    EXPECT_NE(body.find("答案A"), std::string::npos) << body;  // T shows as A
    EXPECT_NE(body.find("详情"), std::string::npos);
    EXPECT_NE(body.find("参考答案文本"), std::string::npos);
    // The subjective question's option A is labelled as the answer.
    EXPECT_NE(body.find("答案参考答案文本"), std::string::npos);
    // Given answers are text, never markup.
    EXPECT_TRUE(AllElements(page, "b").size() == 3u);
    EXPECT_NE(body.find("未做"), std::string::npos);
    auto imgs = AllElements(page, "img");
    ASSERT_EQ(imgs.size(), 1u);
    // The paper name has angle brackets, which must come back from the attribute unchanged.
    EXPECT_EQ(Attr(imgs[0], "alt"), "药学_卷<一>");
    // "详情" toggles the explanation folded under it; an empty explanation folds nothing.
    EXPECT_FALSE(page.Displayed("1"));
    EXPECT_NE(page.ElementHtml("1").value_or("").find("解析"), std::string::npos);
    EXPECT_EQ(page.ElementHtml("2").value_or("<missing>"), "");
    int toggles = 0;
    for (auto* a : AllElements(page, "a"))
        if (Attr(a, "onclick").find("displaySubs('") != std::string::npos) ++toggles;
    // All three rows have a toggle, including the one whose explanation is empty.
    EXPECT_EQ(toggles, 3);
}

}  // namespace
}  // namespace tavlen::testing
