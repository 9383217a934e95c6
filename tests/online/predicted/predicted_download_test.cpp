/*
 * Tests the download of predicted papers, from reading the server's XML to replacing one chapter's
 * rows in the question bank. Yttb fetches the chapter, has the reply read into questions and swaps
 * them for the old rows as one unit, while a tip window and a progress bar follow question by
 * question. If the reply is unusable or a write fails, the bank stays as it was. Run does the same
 * work but returns the error, where Yttb puts it in the prompt.
 */
#include "online/predicted/predicted_download.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../../papers/papers_fixture.h"
#include "online/predicted/predicted_paper_xml.h"
#include "papers/classified_paper.h"
#include "platform/text/gbk.h"

namespace tavlen::online {
namespace {

using testing::StandinServer;
using testing::TestQuestion;

constexpr const char* kSubject = "药学专业知识一";
constexpr const char* kCategory = "押题试卷";
constexpr const char* kChapter = "押题一 药物的体内过程";

// Keeps what the download reports. A maximum of -1 means that Show was not called, which a maximum
// of 0 could not tell.
class RecordingProgressBar : public SyncProgress {
  public:
    void Show(int max) override { maximum = max; }
    void SetValue(int v) override { values.push_back(v); }
    void Hide() override { ++hidden; }
    int maximum = -1;
    std::vector<int> values;
    int hidden = 0;
};

TEST(ReadPredictedPaper, FieldsOfAQuestion) {
    const std::string xml =
        "<?xml version=\"1.0\" encoding=\"gb2312\"?><DataPool><Total>1</Total><_1>"
        "<bs>12</bs><th>3</th><tx>科目</tx><tm>%u4E2D%41<br>B</tm><xxa>甲</xxa><xxb>乙</xxb>"
        "<xxc>丙</xxc><xxd>丁</xxd><zqx>A</zqx><dajs>%u89E3</dajs><ddp>单项选择题</ddp>"
        "<ym>x</ym><zj>第一章</zj><srrq>2012-01-01</srrq><zjid>2</zjid><lb>押题试卷</lb>"
        "<tx2>科目</tx2></_1></DataPool>";
    // The reader takes the reply as the server sends it, in GBK bytes, while the expected fields
    // below are UTF-8.
    auto paper = ReadPredictedPaper(platform::text::Utf8ToGbk(xml));
    ASSERT_TRUE(paper.ok()) << paper.error();
    ASSERT_TRUE(paper->has_value());
    ASSERT_EQ((*paper)->size(), 1u);
    const common::BankQuestion& q = (**paper)[0];
    EXPECT_EQ(q.id, 12);
    EXPECT_EQ(q.number, 3);
    // The escapes decode to 中 and A, and the line break becomes the six letters hchchc.
    EXPECT_EQ(q.stem, "中AhchchcB");
    // An absent element yields a marker text, not an empty one, so it can be told from a field
    // sent empty.
    EXPECT_EQ(q.options[4], kMissingField);  // no xxe
    EXPECT_EQ(q.subclass, kMissingField);    // no zl
    EXPECT_EQ(q.explanation, "解");
    // An unreadable page is simply left out, while an unreadable bs makes the whole paper broken,
    // as a later test shows.
    EXPECT_EQ(q.page, std::nullopt);  // not a number
    EXPECT_EQ(q.zjid, 2);
    EXPECT_EQ(q.category, "押题试卷");
}

// Hostile replies are refused or read whole without crashing (deep nesting overflowed the
// stack) or stalling (the "<br>" replacement grew with the square of the text).
TEST(ReadPredictedPaper, HostileRepliesAreRefusedOrRead) {
    std::string deep = "<DataPool><Total>1</Total><_1><bs>1</bs><tm>";
    // Every element is closed again, so the depth alone is the reason for the refusal.
    for (int i = 0; i < 60000; ++i) deep += "<a>";
    for (int i = 0; i < 60000; ++i) deep += "</a>";
    deep += "</tm></_1></DataPool>";
    EXPECT_FALSE(ReadPredictedPaper(deep).ok());

    // Nested just within the cap: read.
    std::string nested = "<DataPool><Total>1</Total><_1><bs>1</bs><tm>";
    // DataPool, _1 and tm already take three levels, so the innermost element sits one level below
    // the cap.
    for (int i = 0; i < kMaxPredictedPaperDepth - 4; ++i) nested += "<a>";
    nested += "x";
    for (int i = 0; i < kMaxPredictedPaperDepth - 4; ++i) nested += "</a>";
    nested += "</tm></_1></DataPool>";
    auto read = ReadPredictedPaper(nested);
    ASSERT_TRUE(read.ok()) << read.error();
    ASSERT_TRUE(read->has_value());
    EXPECT_EQ((**read)[0].stem, "x");

    std::string breaks = "<DataPool><Total>1</Total><_1><bs>1</bs><tm>";
    // That is 1,048,576 breaks of four characters. Each grows to six, so the stem must come out at
    // 6,291,456 bytes.
    const size_t n = 4 * 1024 * 1024 / 4;
    for (size_t i = 0; i < n; ++i) breaks += "<br>";
    breaks += "</tm></_1></DataPool>";
    auto wide = ReadPredictedPaper(breaks);
    ASSERT_TRUE(wide.ok()) << wide.error();
    ASSERT_TRUE(wide->has_value());
    EXPECT_EQ((**wide)[0].stem.size(), n * 6);

    // Many question elements are each found once, not by a scan per question.
    std::string many = "<DataPool><Total>100000</Total>";
    for (int i = 1; i <= 100000; ++i)
        many += "<_" + std::to_string(i) + "><bs>" + std::to_string(i) + "</bs></_" +
                std::to_string(i) + ">";
    many += "</DataPool>";
    auto all = ReadPredictedPaper(many);
    ASSERT_TRUE(all.ok()) << all.error();
    ASSERT_TRUE(all->has_value());
    EXPECT_EQ((*all)->size(), 100000u);
    // Each bs repeats its element's number, so index 99999 holding 100000 shows that the order was
    // kept to the end.
    EXPECT_EQ((**all)[99999].id, 100000);

    // One byte over the size cap is an error, not the no-paper result that other text without a
    // document gets.
    EXPECT_FALSE(ReadPredictedPaper(std::string(kMaxPredictedPaperBytes + 1, ' ')).ok());
}

TEST(ReadPredictedPaper, WhatIsNoPaperAndWhatIsABrokenOne) {
    struct Case {
        const char* body;
        // NoPaper is a successful result without a value, Broken is an error, and Questions is a
        // value holding n questions, possibly none.
        enum { NoPaper, Broken, Questions } expected;
        size_t n = 0;
    } cases[] = {
        {"error", Case::NoPaper},
        {"<html><body>busy</body></html>", Case::NoPaper},
        {"<DataPool><Total>2</Total><_1>", Case::NoPaper},  // cut off
        {"<DataPool><Total>0</Total></DataPool>", Case::Questions, 0},
        {"<DataPool><Total>abc</Total></DataPool>", Case::Broken},
        {"<DataPool><Total>2</Total><_1><bs>1</bs></_1><_3><bs>3</bs></_3></DataPool>",
         Case::Broken},
        {"<DataPool><Total>1</Total><_1><bs>x</bs></_1></DataPool>", Case::Broken},
        {"<DataPool><Total>1</Total><_1><bs>7</bs></_1><_2><bs>8</bs></_2></DataPool>",
         Case::Questions, 1},
    };
    // Total decides which elements are read. With a Total of 2, elements _1 and _3 make a broken
    // paper because _2 is absent; with a Total of 1, an extra _2 is ignored.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        auto paper = ReadPredictedPaper(c.body);
        if (c.expected == Case::Broken) {
            EXPECT_FALSE(paper.ok());
            // A broken paper has no result to look into, so the checks below must be skipped.
            continue;
        }
        ASSERT_TRUE(paper.ok()) << paper.error();
        EXPECT_EQ(paper->has_value(), c.expected == Case::Questions);
        if (paper->has_value()) {
            EXPECT_EQ((*paper)->size(), c.n);
        }
    }
}

class PredictedDownloadTest : public testing::PapersTest {
  protected:
    PredictedDownloadTest() {
        StartServer("2012-09-10 10:00:00");
        http.SetTotalTimeout(std::chrono::milliseconds(1500));
        auto pwd = server->database()
                       .QueryValue("SELECT 登录密码 FROM userb WHERE 账号 = 'demo01'")
                       .value();
        source = {server->scriptBaseUrl(), "执业药师资格", "demo01", pwd ? pwd->asText() : ""};
        // What the chapter held before: one old predicted row; beside it a row of another
        // chapter and an ordinary question.
        oldRow = AddQuestion(Question(kSubject, kCategory, kChapter));
        otherChapter = AddQuestion(Question(kSubject, kCategory, "押题二 药物剂型与制剂"));
        ordinary = AddQuestion(Question(kSubject, "章节练习", "第一章"));
    }
    std::vector<std::int64_t> ChapterIds() {
        std::vector<std::int64_t> ids;
        auto rows = dbs.bank.Query(
            "SELECT 标识 FROM 题库表 WHERE 类别 = ? AND 题型 = ? AND 章节 = ? ORDER BY 标识",
            {kCategory, kSubject, kChapter});
        // EXPECT does not end the function, so the rows are tested again before use. ASSERT is not
        // possible in a function that returns a value.
        EXPECT_TRUE(rows.ok());
        if (rows) {
            for (const auto& r : *rows) ids.push_back(r[0].asInt());
        }
        return ids;
    }
    // Counts the whole bank: three rows at the start, and five after a download that puts three
    // questions in place of one.
    std::int64_t BankCount() {
        return dbs.bank.QueryValue("SELECT count(*) FROM 题库表").value()->asInt();
    }
    void Download() { download.Yttb(source, {kCategory, kSubject, kChapter}); }

    PredictedSource source;
    std::int64_t oldRow = 0, otherChapter = 0, ordinary = 0;
    frmTip tip;
    RecordingProgressBar progress;
    // Declared last because it is handed tip and progress from above. dbs.bank is the database,
    // while bank supplies the codec.
    PredictedDownload download{http, dbs.bank, bank.codec(),    tip, progress, prompt,
                               log,  pump,     folder.appPath()};
};

TEST_F(PredictedDownloadTest, AChapterReplacesItsRowsAndComposesIntoAPaper) {
    // A file left in the folder must neither disturb the download nor be there afterwards.
    std::ofstream(folder.path("temp.xml")) << "left by a failed run";
    std::vector<std::string> progressTexts;
    tip.SetChanged([&] {
        // The callback also runs for changes that leave the window closed; those are no progress
        // texts and are skipped.
        if (tip.state().open) progressTexts.push_back(tip.state().html);
    });
    Download();
    // The message text is evaluated just when the check fails, and then the list has a first
    // entry.
    EXPECT_TRUE(prompt.messages.empty()) << prompt.messages.front();
    EXPECT_EQ(ChapterIds(), (std::vector<std::int64_t>{90001, 90002, 90003}));
    EXPECT_EQ(BankCount(), 5);  // the other chapter and the ordinary question stay
    EXPECT_FALSE(std::filesystem::exists(folder.path("temp.xml")));

    // Texts decipher to the server's, and each tag passes the refresh check.
    auto server = this->server->database().Query(
        "SELECT 标识, 题目, 选项A, 选项E, 答案解释 FROM ytb WHERE 章节 = ? ORDER BY 标识",
        {kChapter});
    ASSERT_TRUE(server.ok());
    ASSERT_EQ(server->size(), 3u);
    for (const platform::db::Row& s : *server) {
        auto row = dbs.bank.Query(
            "SELECT 题目, 选项A, 选项E, 答案解释, 题型, 章节, 类别, 标签 FROM 题库表 WHERE 标识 = "
            "?",
            {s[0].asInt()});
        ASSERT_TRUE(row.ok());
        ASSERT_EQ(row->size(), 1u);
        const platform::db::Row& r = row->front();
        EXPECT_EQ(bank.codec().Decode(r[0]), s[1].asText());
        EXPECT_EQ(bank.codec().Decode(r[1]), s[2].asText());
        EXPECT_EQ(bank.codec().Decode(r[2]), s[3].asText());
        // The explanation is stored as plain text, unlike the stem and the options, so it is
        // compared without Decode.
        EXPECT_EQ(r[3].asText(), s[4].asText());
        // The tag is checked against subject, chapter, category and id together, so a row written
        // with any of them wrong would fail here.
        EXPECT_TRUE(bank.codec().CheckTag(r[7].bytes(), r[4].asText(), r[5].asText(), r[6].asText(),
                                          s[0].asInt()));
    }

    // Progress question by question, then the windows close.
    ASSERT_EQ(progressTexts.size(), 3u);
    EXPECT_EQ(progressTexts[2],
              "正在加载(押题一 药物的体内过程)数据，请稍等！<br><br>(已加载3题/共3题)");
    EXPECT_FALSE(tip.state().open);
    EXPECT_EQ(progress.maximum, 3);
    EXPECT_EQ(progress.values, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(progress.hidden, 1);

    // The chapter composes into a paper of the downloaded questions.
    const std::string key =
        papers::Zjsj2(ctx, std::string("K_") + kSubject + "_" + kCategory + "_" + kChapter + "_0");
    ASSERT_FALSE(key.empty());
    auto ids = PaperIds(key);
    // Sorted because this test is about which questions the paper holds, not about their order.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<std::string>{"90001", "90002", "90003"}));
}

TEST_F(PredictedDownloadTest, AFailingServerLeavesTheBankAsItWas) {
    using F = StandinServer::Failure;
    struct Case {
        F failure;
        int value;
        bool message;
    } cases[] = {
        {F::Error, 0, false},      // no document: nothing to do, nothing to say
        {F::Malformed, 0, false},  // a cut-off document likewise
        {F::Stall, 3, true},
        {F::Refuse, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.failure));
        ASSERT_TRUE(server->SetFailure("lmnet/ytxml.asp", c.failure, c.value).ok());
        prompt.messages.clear();
        Download();
        EXPECT_EQ(prompt.messages.size(), c.message ? 1u : 0u);
        // The same bank serves all four cases, so a row lost in one of them would show in the
        // later ones too.
        EXPECT_EQ(ChapterIds(), (std::vector<std::int64_t>{oldRow}));
        EXPECT_EQ(BankCount(), 3);
        EXPECT_FALSE(tip.state().open);
    }
}

TEST_F(PredictedDownloadTest, AWriteThatFailsPartWayIsRolledBack) {
    // An ordinary question holds the id of the second downloaded one.
    TestQuestion q = Question(kSubject, "章节练习", "第二章");
    // The clash hits the second of three questions, after the old row is due to go and 90001 to be
    // written. The old row still being there and 90001 being absent show that both steps were
    // undone, and the count stays at three rows plus this one.
    q.id = 90002;
    AddQuestion(q);
    Download();
    EXPECT_EQ(prompt.messages, (std::vector<std::string>{"预测试卷保存失败，本章试题未更新！"}));
    EXPECT_EQ(ChapterIds(), (std::vector<std::int64_t>{oldRow}));
    EXPECT_EQ(BankCount(), 4);
    EXPECT_FALSE(
        dbs.bank.QueryValue("SELECT 1 FROM 题库表 WHERE 标识 = 90001").value().has_value());
    EXPECT_FALSE(tip.state().open);
}

TEST_F(PredictedDownloadTest, ARowOfAnEarlierDownloadFiledElsewhereGivesWay) {
    TestQuestion q = Question(kSubject, kCategory, "旧章节");
    // The id clashes here as well, but with a row of the predicted category. Such a row is
    // replaced, even from another chapter, where the ordinary question in the test above stopped
    // the download.
    q.id = 90001;
    AddQuestion(q);
    Download();
    EXPECT_TRUE(prompt.messages.empty());
    EXPECT_EQ(ChapterIds(), (std::vector<std::int64_t>{90001, 90002, 90003}));
}

TEST_F(PredictedDownloadTest, RunLeavesTheMessageToItsCaller) {
    ASSERT_TRUE(server->SetFailure("lmnet/ytxml.asp", StandinServer::Failure::Refuse).ok());
    // Yttb would have put this text in the prompt; Run hands it back and leaves the prompt empty.
    Status done = download.Run(source, {kCategory, kSubject, kChapter});
    ASSERT_FALSE(done.ok());
    EXPECT_EQ(done.error(), "无法下载预测试卷，请检查网络连接后再试！");
    EXPECT_TRUE(prompt.messages.empty());
    EXPECT_EQ(ChapterIds(), (std::vector<std::int64_t>{oldRow}));
}

}  // namespace
}  // namespace tavlen::online
