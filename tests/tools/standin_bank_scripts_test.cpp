// The stand-in's question-bank scripts as the refresh and the predicted papers call them.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "common/codec/jmjm.h"
#include "common/settings/edition_profile.h"
#include "common/settings/request_check_rule.h"
#include "online/server_script/server_script_request.h"
#include "support/standin.h"

namespace tavlen {
namespace {

using online::ServerScriptRequest;
using online::ServerTextReply;
using testing::StandinServer;

// Google Test builds a new fixture object for each test, so the constructor inserts its three
// questions again every time and a test may add rows or alter a query without undoing it
// afterwards.
class StandinBankScriptsTest : public ::testing::Test {
  protected:
    // The edition has to be loaded first: the check rule is parsed from it, and AddQuestion writes
    // its ExamCategory into each row. Failure is thrown because the ASSERT macros return from the
    // function and cannot be used in a constructor.
    StandinBankScriptsTest() {
        auto e = common::InitEditionConstants(TAVLEN_SOURCE_DIR "/data");
        if (!e) throw std::runtime_error(e.error());
        edition = *e;
        rule = *common::RequestCheckRule::Parse(edition.RequestCheckRule);
        // One parent in tkb7 and two children in tklrzb that point to it through 19001. Only 89001
        // has an option E, so the tests can see that field both filled and empty.
        AddQuestion("tkb7", 19001, 0, "药学专业知识一", "题目一 中", "");
        AddQuestion("tklrzb", 89001, 19001, "药学专业知识一", "子题一", "E项");
        AddQuestion("tklrzb", 89002, 19001, "药学专业知识一", "子题二", "");
    }

    // ASSERT_TRUE leaves only this function, not the caller. When a row fails to go in during the
    // constructor, Google Test skips the test body; a call from a test body needs
    // ASSERT_NO_FATAL_FAILURE to stop there.
    void AddQuestion(const std::string& table, std::int64_t id, std::int64_t parent,
                     const std::string& subject, const std::string& stem,
                     const std::string& optionE) {
        std::vector<std::pair<std::string, platform::db::Value>> values = {
            {"标识", id},
            {"ksmc", edition.ExamCategory},
            {"题型", subject},
            {"题目", stem},
            {"选项A", "甲"},
            {"选项B", "乙"},
            {"选项C", "丙"},
            {"选项D", "丁"},
            {"选项E", optionE},
            {"正确项", "A"},
            {"答案解释", "解释"},
            {"单多判", "单项选择题"},
            {"页码", "7"},
            {"章节", "第一章"},
            {"输入日期", "2012-09-09 09:09:09"},
            {"zjid", "1"},
            {"类别", "章节练习"},
            {"题型2", "t2"}};
        // A parent of 0 marks a question of its own, and the column is then left out of the insert
        // rather than written as 0.
        if (parent) values.push_back({"父标识", parent});
        ASSERT_TRUE(server.Insert(table, values).ok());
    }

    // A request that fails as such is thrown, since ASSERT cannot be used in a function that
    // returns a value. A refusal by the script is still a reply, which the tests examine with
    // IsError().
    ServerTextReply Send(const std::string& script, std::vector<online::QueryPair> query) {
        auto r = ServerScriptRequest(script, std::move(query)).Send(http, server.scriptBaseUrl());
        if (!r) throw std::runtime_error(r.error());
        return *r;
    }
    // Computes the check value with the edition's rule instead of a fixed literal. Passing another
    // question's id gives a well-formed but wrong value for the refusal cases.
    std::string Key(std::int64_t id) const { return rule.ValueText(id); }

    StandinServer server;
    // Members are built in the order they are declared, and http takes waiter in its initialiser,
    // so waiter must stay above it.
    platform::net::InlineWaiter waiter;
    platform::net::HttpClient http{waiter};
    common::EditionProfile edition;
    common::RequestCheckRule rule;
};

TEST_F(StandinBankScriptsTest, QuestionStampAndContent) {
    // Only the check value and the table are left open, so a refused request differs from the
    // accepted one in a single place.
    auto query = [&](const std::string& key, const std::string& bm) {
        return std::vector<online::QueryPair>{{"ksmc", edition.ExamCategory},
                                              {"bs", "19001"},
                                              {"key", key},
                                              {"bm", bm},
                                              {"rd", "0.25"}};
    };
    // Comparing the whole list also proves that the reply has no second field.
    EXPECT_EQ(Send("infoToWeb_zwb8rq.asp", query(Key(19001), "tkb7")).fields(),
              (std::vector<std::string>{"2012-09-09 09:09:09"}));
    auto content = Send("infoToWeb_zwb8c.asp", query(Key(19001), "tkb7"));
    // Stops the test on a short reply, so that the fields below are there to be read. Counting
    // starts at 0: of 22 fields the last is Field(21), the "t2" stored as 题型2.
    ASSERT_EQ(content.size(), 22u);
    EXPECT_EQ(content.Field(1), "药学专业知识一");
    EXPECT_EQ(content.Field(2), "题目一 中");
    EXPECT_EQ(content.Field(3), "甲");
    EXPECT_EQ(content.Field(7), "");  // no option E
    EXPECT_EQ(content.Field(8), "A");
    EXPECT_EQ(content.Field(11), "19001");
    EXPECT_EQ(content.Field(13), "第一章");
    EXPECT_EQ(content.Field(14), "2012-09-09 09:09:09");
    EXPECT_EQ(content.Field(19), "章节练习");
    EXPECT_EQ(content.Field(21), "t2");

    // A wrong check value, another table or another exam gets "error".
    EXPECT_TRUE(Send("infoToWeb_zwb8rq.asp", query(Key(19002), "tkb7")).IsError());
    // The check value is the right one for 19001, which leaves the table name as the reason for
    // the refusal.
    EXPECT_TRUE(Send("infoToWeb_zwb8c.asp", query(Key(19001), "userb")).IsError());
    EXPECT_TRUE(
        Send("infoToWeb_zwb8rq.asp",
             {{"ksmc", "其他"}, {"bs", "19001"}, {"key", Key(19001)}, {"bm", "tkb7"}, {"rd", "1"}})
            .IsError());
}

TEST_F(StandinBankScriptsTest, SubQuestionsAreCheckedWithTheParentsValue) {
    // The parent's id goes in fbs and the sub-question's in zbs; keyId is separate so that the
    // check value can be made from either.
    auto query = [&](const char* zbs, std::int64_t keyId) {
        return std::vector<online::QueryPair>{{"ksmc", edition.ExamCategory},
                                              {"fbs", "19001"},
                                              {"zbs", zbs},
                                              {"key", Key(keyId)},
                                              {"bm", "tklrzb"},
                                              {"rd", "0.5"}};
    };
    EXPECT_EQ(Send("infoToWeb_zwb8ztrq.asp", query("89002", 19001)).Field(0),
              "2012-09-09 09:09:09");
    // The same sub-question as above, now with the check value of its own id 89002 instead of the
    // parent's 19001. Without this case a script that ignored the value would pass.
    EXPECT_TRUE(Send("infoToWeb_zwb8ztrq.asp", query("89002", 89002)).IsError());
    auto content = Send("infoToWeb_zwb8zt.asp", query("89001", 19001));
    ASSERT_EQ(content.size(), 22u);
    EXPECT_EQ(content.Field(2), "子题一");
    EXPECT_EQ(content.Field(7), "E项");
    EXPECT_EQ(content.Field(11), "89001");  // the key of the sub-question's tag
}

TEST_F(StandinBankScriptsTest, TheServerBankMirrorsTheDemoBankWithItsUpdates) {
    // Questions 10001 and 10002 are not inserted by the fixture; they come with the server's seed,
    // so these expectations must follow any change to that data.
    auto stamp = [&](std::int64_t id) {
        return Send("infoToWeb_zwb8rq.asp", {{"ksmc", edition.ExamCategory},
                                             {"bs", std::to_string(id)},
                                             {"key", Key(id)},
                                             {"bm", "tkb7"},
                                             {"rd", "0.3"}})
            .Field(0);
    };
    EXPECT_EQ(stamp(10002), "2012-03-15 09:30:00");  // as the demo bank has it
    EXPECT_EQ(stamp(10001), "2012-10-08 10:00:00");  // a newer version on the server
    auto content = Send("infoToWeb_zwb8c.asp", {{"ksmc", edition.ExamCategory},
                                                {"bs", "10001"},
                                                {"key", Key(10001)},
                                                {"bm", "tkb7"},
                                                {"rd", "0.3"}});
    ASSERT_EQ(content.size(), 22u);
    EXPECT_EQ(content.Field(2), "按照化学命名原则，阿司匹林的化学名是");
    EXPECT_EQ(content.Field(8), "B");
    EXPECT_EQ(content.Field(13), "第一章 药物与药学专业知识");
}

TEST_F(StandinBankScriptsTest, AFieldHoldingTheSeparatorIsNeverSent) {
    // Without the wrapper a failed insert would go unnoticed here: the question would be missing,
    // and an "error" for that reason would look like the expected result.
    ASSERT_NO_FATAL_FAILURE(AddQuestion("tkb7", 19009, 0, "药学专业知识一", "a*#b", ""));
    auto content = Send("infoToWeb_zwb8c.asp", {{"ksmc", edition.ExamCategory},
                                                {"bs", "19009"},
                                                {"key", Key(19009)},
                                                {"bm", "tkb7"},
                                                {"rd", "1"}});
    // If the stem went out unchanged and were split at its separator, the 22 fields would become
    // 23 and the correct option would move from Field(8) to Field(9). The whole reply is refused
    // instead.
    EXPECT_TRUE(content.IsError());
}

TEST_F(StandinBankScriptsTest, PredictedChaptersCountsStampsAndContent) {
    // The seed holds predicted questions of the demo edition.
    auto chapters =
        Send("ytsjlist.asp",
             {{"ksmc", edition.ExamCategory}, {"lb", "押题试卷"}, {"km", "药学专业知识一"}});
    EXPECT_EQ(chapters.fields(),
              (std::vector<std::string>{"押题一 药物的体内过程", "押题二 药物剂型与制剂"}));
    // A subject without chapters is answered with "error", not with an empty list.
    EXPECT_TRUE(Send("ytsjlist.asp",
                     {{"ksmc", edition.ExamCategory}, {"lb", "押题试卷"}, {"km", "没有的科目"}})
                    .IsError());

    // This script gets ksmc wrapped in single quotes, unlike the chapter list above, which gets
    // the bare name.
    auto count = Send("yths.asp", {{"ksmc", "'" + edition.ExamCategory + "'"},
                                   {"lb", "押题试卷"},
                                   {"km", "药学专业知识一"},
                                   {"bm", "ytb"},
                                   {"zj", "押题一 药物的体内过程"}});
    EXPECT_EQ(count.fields(), (std::vector<std::string>{"3"}));

    // Kept in a variable because three requests share it. The last one changes q[2] by position,
    // so zj must remain the third entry.
    std::vector<online::QueryPair> q = {{"ksmc", edition.ExamCategory},
                                        {"km", "药学专业知识一"},
                                        {"zj", "押题一 药物的体内过程"},
                                        {"bs", "90002"},
                                        {"key", Key(90002)},
                                        {"bm", "ytb"},
                                        {"rd", "0.1"}};
    // Two fields here, the stamp and the category, where the stamp script of the ordinary bank
    // returns the stamp alone.
    EXPECT_EQ(Send("ytUpdate2rq.asp", q).fields(),
              (std::vector<std::string>{"2012-09-01 08:00:00", "押题试卷"}));
    auto content = Send("ytUpdate2.asp", q);
    ASSERT_EQ(content.size(), 22u);
    EXPECT_EQ(content.Field(0), "90002");
    EXPECT_EQ(content.Field(8), "D");
    // Id and check value stay valid, so only the mismatch between question and chapter can cause
    // the refusal.
    q[2].value = "押题二 药物剂型与制剂";  // the question is not in that chapter
    EXPECT_TRUE(Send("ytUpdate2rq.asp", q).IsError());
}

TEST_F(StandinBankScriptsTest, PredictedPaperIsAnXmlDocumentForACardOfThisExam) {
    // The password travels in its encoded form, made with the edition's own shift.
    const std::string pwd = common::jmjm(edition.CodecShift).JmEn("tv2012");
    // Returns the result unchecked, so the same helper serves the accepted and the refused logins.
    // SendForText is used because the body is XML and not a list of fields.
    auto request = [&](const std::string& user, const std::string& password) {
        return ServerScriptRequest("ytxml.asp", {{"ksmc", "'" + edition.ExamCategory + "'"},
                                                 {"lb", "押题试卷"},
                                                 {"user", user},
                                                 {"pwd", password},
                                                 {"tx", "药学专业知识一"},
                                                 {"zj", "押题二 药物剂型与制剂"}})
            .SendForText(http, server.scriptBaseUrl());
    };
    auto text = request("demo01", pwd);
    ASSERT_TRUE(text.ok());
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(text->c_str())) << *text;
    pugi::xml_node pool = doc.child("DataPool");
    // pugixml's child_value gives an empty string for a node that does not exist, so a missing
    // element fails the comparison instead of crashing the test.
    EXPECT_EQ(std::string(pool.child_value("Total")), "2");
    pugi::xml_node first = pool.child("_1");
    EXPECT_EQ(std::string(first.child_value("bs")), "90004");
    EXPECT_EQ(std::string(first.child_value("lb")), "押题试卷");
    EXPECT_EQ(std::string(first.child_value("zj")), "押题二 药物剂型与制剂");
    // Texts are escaped as the page script's escape() does: 片 is U+7247.
    EXPECT_EQ(std::string(first.child_value("tm")).rfind("%u7247", 0), 0u)
        << first.child_value("tm");
    EXPECT_EQ(std::string(pool.child("_2").child_value("zqx")), "F");

    // A wrong password for demo01, then the accepted password under another user name. Both
    // requests succeed over HTTP; the refusal is the body, which must be exactly "error".
    for (auto bad : {request("demo01", pwd + "x"), request("other01", pwd)}) {
        ASSERT_TRUE(bad.ok());
        EXPECT_EQ(*bad, "error");
    }
}

}  // namespace
}  // namespace tavlen
