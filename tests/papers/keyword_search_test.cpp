#include "papers/keyword_search.h"

#include <thread>

#include "common/settings/ini_file.h"
#include "papers/criteria_paper.h"
#include "papers/smart_paper.h"
#include "papers_fixture.h"

namespace tavlen::testing {
namespace {

using Ids = std::vector<std::string>;

constexpr const char* kSubject = "大科目";
constexpr const char* kKeyword = "关键";
// More questions holding the keyword than the hit list takes.
constexpr int kQuestions = 11000;

// A subject of kQuestions questions, numbered (题号) against the order of their ids: every third
// a 判断题, the others 单项选择题; chapters 第一章 and 第二章 in turn by fives. Every stem but
// each twentieth holds the keyword; only the 判断题 stems hold "判断".
class KeywordSearchTest : public PapersTest {
  protected:
    KeywordSearchTest() {
        platform::db::Transaction tx(dbs.bank);
        for (int i = 1; i <= kQuestions; ++i) {
            const bool judged = i % 3 == 0;
            auto q = Question(kSubject, "章节练习", i % 10 < 5 ? "第一章" : "第二章",
                              judged ? "判断题" : "单项选择题");
            q.number = kQuestions - i;
            q.stem = "第" + std::to_string(i) + "题" + (i % 20 ? "有关键词" : "无") +
                     (judged ? "判断" : "");
            bank.Add(q);
        }
        EXPECT_TRUE(tx.Commit().ok());
        SetKinds({{2, "单项选择题", "20000", "1"}, {4, "判断题", "50", "0"}});
        panel.subject = kSubject;
        panel.category = "章节练习";
        EXPECT_TRUE(common::IniWrite(ctx.IniPath(), "xhqset", "zdz4", "0").ok());
    }

    // The rows the keyword paper searches, in its order.
    std::vector<platform::db::Row> SubjectRows() {
        return dbs.bank
            .Query(std::string("SELECT ") + papers::kScratchColumns +
                       ", 题目 FROM 题库表 WHERE 题型 = ? ORDER BY 题号, 标识",
                   {kSubject})
            .value();
    }

    // The paper a search one stem after another gives: of the first `cap` hits, the first `count`
    // 单项选择题 in the chapter (any when empty).
    Ids SerialPaper(const std::string& keyword, size_t count, const std::string& chapter,
                    size_t cap = papers::kMaxKeywordHits) {
        Ids ids;
        size_t hits = 0;
        for (const auto& r : SubjectRows()) {
            if (hits == cap || ids.size() == count) break;
            if (bank.codec().Decode(r[papers::kScratchColumnCount]).find(keyword) ==
                std::string::npos)
                continue;
            ++hits;
            if (r[papers::kScratchKind].asText() == "单项选择题" &&
                (chapter.empty() || r[papers::kScratchChapter].asText() == chapter))
                ids.push_back(r[papers::kScratchId].asText());
        }
        return ids;
    }

    int Serial() { return papers::ReadPaperSerial(ctx.IniPath()); }

    papers::PaperPanel panel;
};

TEST_F(KeywordSearchTest, ThreadsHandTheHitsOverInRowOrderUntilTold) {
    Ids serial;
    for (const auto& r : SubjectRows())
        if (bank.codec().Decode(r[papers::kScratchColumnCount]).find(kKeyword) != std::string::npos)
            serial.push_back(r[papers::kScratchId].asText());
    ASSERT_GT(serial.size(), papers::kMaxKeywordHits);
    const size_t chunk = papers::kKeywordChunkRows;
    const auto caller = std::this_thread::get_id();
    for (const unsigned threads : {1u, 8u}) {
        for (const size_t wanted :
             {size_t{1}, chunk - 1, chunk, chunk + 1, size_t{5000}, serial.size()}) {
            auto rows = dbs.bank.Prepare(papers::kKeywordRowsSql);
            ASSERT_TRUE(rows.ok());
            rows->Bind(1, kSubject);
            Ids hits;
            bool onCaller = true;
            ASSERT_TRUE(papers::ForEachKeywordHit(
                *rows, bank.codec(), kKeyword, threads, [&](const papers::KeywordHit& h) {
                    onCaller &= std::this_thread::get_id() == caller;
                    hits.push_back(std::to_string(h.id));
                    return hits.size() < wanted;
                }));
            EXPECT_EQ(hits, Ids(serial.begin(), serial.begin() + static_cast<long>(wanted)))
                << threads << " threads, " << wanted;
            EXPECT_TRUE(onCaller);
        }
    }
}

// A statement that fails part way (abs() of the smallest integer overflows) is an error, not the
// end of the rows.
TEST_F(KeywordSearchTest, AFailedReadIsAnError) {
    auto rows = dbs.bank.Prepare(
        "SELECT 标识, 单多判, 章节, abs(CASE WHEN 标识 > 1000 THEN ? ELSE 0 END) FROM 题库表 "
        "ORDER BY 标识");
    ASSERT_TRUE(rows.ok());
    rows->BindAll({std::int64_t{-9223372036854775807LL - 1}});
    int hits = 0;
    EXPECT_FALSE(papers::ForEachKeywordHit(*rows, bank.codec(), kKeyword, 8,
                                           [&](const papers::KeywordHit&) { return ++hits > 0; }));
}

TEST_F(KeywordSearchTest, ALargeSubjectGivesThePaperOfASearchStemAfterStem) {
    // The hit list ends at kMaxKeywordHits; the excluded 判断题 hits count towards it.
    prompt.inputAnswers = {kKeyword};
    papers::XPButton8_Click(ctx, panel, bank.codec());
    const Ids whole = SerialPaper(kKeyword, 20000, "");
    ASSERT_LT(whole.size(), SerialPaper(kKeyword, 20000, "", kQuestions).size());
    EXPECT_EQ(PaperIds("知识点试卷_(关键字-关键)大科目1"), whole);
    EXPECT_EQ(prompt.messages.back(), "章节练习-(关键字-关键)1已生成!");

    // A small quota under a chapter condition: the first hits of the chapter.
    SetKinds({{2, "单项选择题", "7", "1"}, {4, "判断题", "50", "0"}});
    panel.chosenChapters = {"第二章"};
    prompt.inputAnswers = {kKeyword};
    papers::XPButton8_Click(ctx, panel, bank.codec());
    const Ids first = SerialPaper(kKeyword, 7, "第二章");
    ASSERT_EQ(first.size(), 7u);
    EXPECT_EQ(PaperIds("知识点试卷_(关键字-关键)大科目2"), first);
    EXPECT_EQ(panel.status, "章节练习-(关键字-关键)2已生成!");
}

TEST_F(KeywordSearchTest, HitsOfExcludedKindsOnlyGiveNoPaperButAreFound) {
    prompt.inputAnswers = {"判断"};
    papers::XPButton8_Click(ctx, panel, bank.codec());
    // Found, so the serial is taken, but no included kind has a hit: nothing is listed.
    EXPECT_EQ(Serial(), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM 试卷表"), 0);
    EXPECT_EQ(Count("SELECT count(*) FROM 测试表"), 0);
    EXPECT_EQ(prompt.messages.size(), 1u);  // the question for the keyword only
    EXPECT_TRUE(session.composedPaperKey.empty());

    prompt.inputAnswers = {"没有的词"};
    papers::XPButton8_Click(ctx, panel, bank.codec());
    ASSERT_FALSE(prompt.messages.empty());
    EXPECT_EQ(prompt.messages.back(), "(没有的词)--此知识点在题库中未找到或您输入的词汇不正确!");
    EXPECT_EQ(Serial(), 1);
}

}  // namespace
}  // namespace tavlen::testing
