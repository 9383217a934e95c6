// The answer track's 120-minute rule and the study-time records, against the stand-in server.
#include "papers/study_time.h"

#include <fstream>
#include <iterator>

#include "common/util/date_time_text.h"
#include "papers/study_records.h"
#include "papers/test_run.h"
#include "papers_fixture.h"

namespace tavlen::testing {
namespace {

class StudyTimeTest : public PapersTest {
  protected:
    void SetUp() override { StartServer("2024-05-01 08:00:00"); }

    // Gives back just the time texts, so the comparisons are about which rows survive. Sorting by
    // rq as text is sorting by time, because the format has a fixed width and starts with the
    // year.
    std::vector<std::string> Track() {
        std::vector<std::string> rq;
        for (const auto& r : Rows("SELECT rq, da, zw, xlh FROM stgjb WHERE kh = 'card01' AND "
                                  "km = '法规' AND bs = '7' ORDER BY rq"))
            rq.push_back(r[0].asText());
        return rq;
    }
    // The server time has to be set first, since the attempt is stamped from the server clock's
    // reading. Times may run backwards between calls; the case with 14:00 followed by 13:00 relies
    // on that.
    void Answer(const std::string& serverTime, const std::string& answer = "A") {
        SetServerTime(serverTime);
        EXPECT_TRUE(papers::RecordAnswer(ctx, "法规", "7", answer).ok());
    }
    // Rows of other cards are left out, so sizes and back() speak of card01 alone. The order is
    // the one in which the server hands the rows over.
    std::vector<platform::db::Row> StudyTimeRows() {
        std::vector<platform::db::Row> mine;
        for (auto& r : server->Rows("regusertime"))
            if (r["xxkh"].asText() == "card01") mine.push_back(r);
        return mine;
    }
};

TEST_F(StudyTimeTest, AttemptsWithinOneHundredAndTwentyMinutesLeaveTheLatest) {
    struct Case {
        std::vector<const char*> attempts;
        std::vector<const char*> kept;
    };
    // Each attempt is compared with what is left, not with what was once there. In the third case
    // 11:30 removes 10:00 and 13:00 then removes 11:30, 90 minutes each time. In the fourth, 12:30
    // is 150 minutes after 10:00 and both stay, but 13:00 comes 30 minutes later and removes
    // 12:30. The seconds do not count: 10:00:59 to 12:00:00 is 7141 seconds and keeps both, while
    // 10:01:00 to 12:00:59 is 7199 seconds and crosses 119 minutes.
    const Case cases[] = {
        {{"2024-05-01 10:00:00", "2024-05-01 11:00:00"}, {"2024-05-01 11:00:00"}},
        {{"2024-05-01 10:00:00", "2024-05-01 13:00:00"},
         {"2024-05-01 10:00:00", "2024-05-01 13:00:00"}},
        {{"2024-05-01 10:00:00", "2024-05-01 11:30:00", "2024-05-01 13:00:00"},
         {"2024-05-01 13:00:00"}},
        {{"2024-05-01 10:00:00", "2024-05-01 12:30:00", "2024-05-01 13:00:00"},
         {"2024-05-01 10:00:00", "2024-05-01 13:00:00"}},
        // Minute boundaries: 10:00:59 to 12:00:00 crosses 120 of them.
        {{"2024-05-01 10:00:59", "2024-05-01 12:00:00"},
         {"2024-05-01 10:00:59", "2024-05-01 12:00:00"}},
        {{"2024-05-01 10:01:00", "2024-05-01 12:00:59"}, {"2024-05-01 12:00:59"}},
        // A row after the new attempt gives way too.
        {{"2024-05-01 14:00:00", "2024-05-01 13:00:00"}, {"2024-05-01 13:00:00"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attempts.back());
        // All cases use the same question on the same day, so rows left from one case would be
        // thinned together with the next.
        EXPECT_TRUE(dbs.work.Execute("DELETE FROM stgjb").ok());
        for (const char* t : c.attempts) Answer(t);
        EXPECT_EQ(Track(), std::vector<std::string>(c.kept.begin(), c.kept.end()));
    }
}

TEST_F(StudyTimeTest, StoredNeighboursCloserThanOneHundredAndTwentyMinutesKeepTheLater) {
    // A track brought from elsewhere (another installation, the server) may hold close
    // neighbours; a new attempt drops the earlier of each such pair.
    struct Case {
        std::vector<const char*> stored;
        std::vector<const char*> kept;  // besides the new attempt at 2024-05-01 20:00:00
    };
    // The new attempt at 20:00 is at least eight hours after any stored row, so its own 120
    // minutes touch none of them and what disappears is due to the neighbour comparison. 06:00
    // goes because 07:00 is 60 minutes later, while 07:00 stays beside 12:00. The last case fixes
    // the limit: exactly 120 minutes apart keeps both.
    const Case cases[] = {
        {{"2024-05-01 08:00:00", "2024-05-01 09:00:00"}, {"2024-05-01 09:00:00"}},
        {{"2024-05-01 06:00:00", "2024-05-01 07:00:00", "2024-05-01 07:30:00"},
         {"2024-05-01 07:30:00"}},
        {{"2024-05-01 06:00:00", "2024-05-01 07:00:00", "2024-05-01 12:00:00"},
         {"2024-05-01 07:00:00", "2024-05-01 12:00:00"}},
        {{"2024-05-01 08:00:00", "2024-05-01 10:00:00"},
         {"2024-05-01 08:00:00", "2024-05-01 10:00:00"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.back());
        EXPECT_TRUE(dbs.work.Execute("DELETE FROM stgjb").ok());
        for (const char* t : c.stored) {
            // Written straight into the table, because RecordAnswer would thin the close rows as
            // they arrive. The xlh and zw values differ from the DINST and 1 of a recorded
            // attempt, so the thinning has to reach such rows as well.
            EXPECT_TRUE(dbs.work
                            .Execute("INSERT INTO stgjb (rq, da, bs, km, kh, xlh, zw) "
                                     "VALUES (?, 'A', '7', '法规', 'card01', 'D1', '0')",
                                     {t})
                            .ok());
        }
        Answer("2024-05-01 20:00:00");
        std::vector<std::string> kept(c.kept.begin(), c.kept.end());
        kept.push_back("2024-05-01 20:00:00");
        EXPECT_EQ(Track(), kept);
    }
}

TEST_F(StudyTimeTest, ARecordedAttemptIsFlaggedAndShown) {
    Answer("2024-05-01 10:00:00", "A,C");
    const auto r = Rows("SELECT rq, da, zw, xlh, kh FROM stgjb");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0][0].asText(), "2024-05-01 10:00:00");
    EXPECT_EQ(r[0][1].asText(), "A,C");
    EXPECT_EQ(r[0][2].asText(), "1");
    EXPECT_EQ(r[0][3].asText(), "DINST");
    // One recorded attempt asks the view for one track display, with the subject and the question.
    EXPECT_EQ(views.tracksShown, (std::vector<std::pair<std::string, std::string>>{{"法规", "7"}}));
}

// Before the server clock was ever read (the server unreachable) the attempt is kept, stamped
// with the local clock; a row the server stamped later than that is not thinned away by it.
TEST_F(StudyTimeTest, BeforeTheServerClockWasEverReadTheAttemptIsStampedWithTheLocalClock) {
    const std::string local = common::Format(clock.Now());
    const std::string later = common::Format(clock.Now() + std::chrono::minutes(30));
    Answer(later);
    // A second clock object on which no reading has been made. The context around it shares the
    // databases and views of the fixture, so Track() and tracksShown see what is recorded through
    // it.
    common::ServerClock unread(serverSql, clock);
    papers::PapersContext unreadCtx{dbs,    session, serverSql, unread,           clock,
                                    prompt, log,     random,    folder.appPath(), views.All()};
    EXPECT_TRUE(papers::RecordAnswer(unreadCtx, "法规", "7", "B").ok());
    // The rows are 30 minutes apart and both remain, unlike the ordinary case in which 13:00
    // displaces 14:00.
    EXPECT_EQ(Track(), (std::vector<std::string>{local, later}));
    EXPECT_EQ(views.tracksShown.size(), 2u);
    // An answer stored through the answer sheet with an unreadable clock keeps its row too.
    // (the two rows 30 minutes apart then thin to the later).
    clock.Advance(3 * 3600 * 1000);
    EXPECT_TRUE(papers::RecordAnswerAt(unreadCtx, "法规", "7", "C", "not a time").ok());
    EXPECT_EQ(Track(), (std::vector<std::string>{later, common::Format(clock.Now())}));
}

// The answer is stamped from the last reading of the server clock: a stalled server neither
// holds it up nor loses the row.
TEST_F(StudyTimeTest, AStalledServerNeitherHoldsUpNorLosesTheTrackRow) {
    // This reading at 10:00 is the one the later stamp is derived from: 10:00 plus three hours of
    // local clock gives 13:00, far enough away for both rows to stay.
    Answer("2024-05-01 10:00:00");
    ASSERT_TRUE(
        server->SetFailure("lmnet/tvsoftmdb/remotesql1.asp", StandinServer::Failure::Stall, 30)
            .ok());
    clock.Advance(3 * 3600 * 1000);
    serverClock.tick();  // the background reading goes out and hangs
    // Real time is measured here, because the fixture's clock moves only when it is advanced and
    // would not show a wait.
    const auto started = std::chrono::steady_clock::now();
    EXPECT_TRUE(papers::RecordAnswer(ctx, "法规", "7", "B").ok());
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
    EXPECT_EQ(Track(), (std::vector<std::string>{"2024-05-01 10:00:00", "2024-05-01 13:00:00"}));
}

TEST_F(StudyTimeTest, AServerClockOf1900DeletesNoTrackRow) {
    // Three hours between neighbours, so the 120-minute rule removes none of them and any missing
    // row must come from the bad clock.
    const std::vector<std::string> kept = {"2024-05-01 01:00:00", "2024-05-01 04:00:00",
                                           "2024-05-01 07:00:00", "2024-05-01 10:00:00",
                                           "2024-05-01 13:00:00"};
    for (const auto& t : kept) Answer(t);
    ASSERT_EQ(Track(), kept);
    ASSERT_TRUE(server->SetClockText("1900-01-01 00:00:00").ok());
    // A refused reading must leave the earlier one in force. The last good one was 13:00, and with
    // the three hours added below the new row is expected at 16:00.
    for (int i = 0; i < 2; ++i) EXPECT_FALSE(serverClock.ReadNow().ok());  // not even twice
    clock.Advance(3 * 3600 * 1000);
    EXPECT_TRUE(papers::RecordAnswer(ctx, "法规", "7", "B").ok());
    std::vector<std::string> expected = kept;
    expected.push_back("2024-05-01 16:00:00");
    EXPECT_EQ(Track(), expected);
}

TEST_F(StudyTimeTest, APeriodOfNineSecondsSendsNothingAndOneOfTenSendsARecord) {
    const auto before = StudyTimeRows().size();
    session.studyPeriod.start = "2024-05-01 09:00:00";
    SetServerTime("2024-05-01 09:00:09");
    papers::SendStudyTimeRecord(ctx, "DINST", "法规");
    // A period too short to send is closed all the same, so its seconds are not carried into the
    // next one.
    EXPECT_FALSE(session.studyPeriod.open());
    EXPECT_EQ(StudyTimeRows().size(), before);

    session.paperKey = "法规_章节练习_第一章_3_分类试卷";
    session.studyPeriod.start = "2024-05-01 09:00:00";
    SetServerTime("2024-05-01 09:00:10");
    papers::SendStudyTimeRecord(ctx, "DINST", "法规");
    EXPECT_FALSE(session.studyPeriod.open());
    EXPECT_TRUE(prompt.messages.empty());
    const auto rows = StudyTimeRows();
    ASSERT_EQ(rows.size(), before + 1);
    const auto& r = rows.back();
    EXPECT_EQ(r["ID"].asText(), "5");
    EXPECT_EQ(r["zcxlh"].asText(), "DINST");
    EXPECT_EQ(r["kssj"].asText(), "2024-05-01 09:00:00");
    EXPECT_EQ(r["jssj"].asText(), "2024-05-01 09:00:10");
    EXPECT_EQ(r["bcys"].asInt(), 10);
    EXPECT_EQ(r["km"].asText(), "法规");
    // For a chapter paper the content is the third part of the key, between the second and third
    // underscore.
    EXPECT_EQ(r["xxnr"].asText(), "第一章");
}

TEST_F(StudyTimeTest, ContentAndSubjectOfAComposedPaper) {
    session.subjects = {"药学", "法规", "法规二"};
    struct Case {
        const char* key;
        const char* content;
        const char* subject;
    };
    // The content is the key without its underscore. The subject is looked up in session.subjects:
    // 法规二3 yields 法规, which stands earlier in the list and is also contained in the key. Where no
    // listed subject is accepted, the subject passed by the caller is used.
    const Case cases[] = {
        {"综合试卷_(智能组卷)法规11", "综合试卷(智能组卷)法规11", "法规"},
        // A keyword with quotes and separators goes as one literal.
        {"知识点试卷_(关键字-it's|$|x)法规二3", "知识点试卷(关键字-it's|$|x)法规二3", "法规"},
        {"星级试卷_(3星)其他科目2", "星级试卷(3星)其他科目2", "显示的科目"},
        // A subject between two "1"s is passed over; a lone "1" encloses nothing.
        {"错次试卷_(错次>=1)法规11", "错次试卷(错次>=1)法规11", "显示的科目"},
        {"错次试卷_(错次>=1)法规2", "错次试卷(错次>=1)法规2", "法规"},
        {"", "", "显示的科目"},  // no current paper
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        session.paperKey = c.key;
        session.studyPeriod.start = "2024-05-01 09:00:00";
        SetServerTime("2024-05-01 09:01:00");
        papers::SendStudyTimeRecord(ctx, "DINST", "显示的科目");
        // The streamed text is evaluated only if the expectation fails, so front() is not called
        // on an empty list.
        EXPECT_TRUE(prompt.messages.empty()) << prompt.messages.front();
        const auto rows = StudyTimeRows();
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows.back()["xxnr"].asText(), c.content);
        EXPECT_EQ(rows.back()["km"].asText(), c.subject);
        EXPECT_EQ(rows.back()["bcys"].asInt(), 60);
    }
}

TEST_F(StudyTimeTest, AFailedSendIsReportedAndKeepsThePeriodOpen) {
    session.paperKey = "法规_章节练习_第一章_3_分类试卷";
    session.studyPeriod.start = "2024-05-01 09:00:00";
    SetServerTime("2024-05-01 09:04:00");
    // Set after the server time, because clock readings pass through the same gateway. For the
    // same reason the failure is cleared below before the time is moved on.
    ASSERT_TRUE(
        server->SetFailure("lmnet/tvsoftmdb/remotesql1.asp", StandinServer::Failure::Error).ok());
    papers::SendStudyTimeRecord(ctx, "DINST", "法规");
    // The program's own text; the technical detail is in the log.
    EXPECT_EQ(prompt.messages,
              std::vector<std::string>{"学习时间记录未能发送到服务器 [Usersjadd]"});
    std::ifstream logged(folder.appPath() + "/tavlen.log");
    const std::string logText((std::istreambuf_iterator<char>(logged)), {});
    EXPECT_NE(logText.find("[Usersjadd]"), std::string::npos) << logText;
    EXPECT_EQ(session.studyPeriod.start, "2024-05-01 09:00:00");

    ASSERT_TRUE(server->ClearFailures().ok());
    SetServerTime("2024-05-01 09:05:00");
    papers::SendStudyTimeRecord(ctx, "DINST", "法规");
    EXPECT_FALSE(session.studyPeriod.open());
    // The retry covers the whole period from 09:00 to 09:05, which is 300 seconds, not just the
    // minute since the failed send.
    EXPECT_EQ(StudyTimeRows().back()["bcys"].asInt(), 300);
}

// The first send stored the record but its reply was lost: the retry finds the row and sends
// nothing; while the row cannot be looked for, nothing is sent and the period stays open.
TEST_F(StudyTimeTest, ARecordWhoseReplyWasLostIsNotSentAgain) {
    session.paperKey = "法规_章节练习_第一章_3_分类试卷";
    SetServerTime("2024-05-01 09:00:00");
    papers::OpenStudyPeriodIfClosed(ctx);
    SetServerTime("2024-05-01 09:01:20");
    const auto gateway = "lmnet/tvsoftmdb/remotesql1.asp";
    ASSERT_TRUE(server->SetFailure(gateway, StandinServer::Failure::LoseReply).ok());
    papers::SendStudyTimeRecord(ctx, "DINST", "法规");
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_TRUE(session.studyPeriod.open());
    // The row is already stored although the sender was told of a failure. It holds the 80 seconds
    // from 09:00:00 to 09:01:20.
    ASSERT_EQ(StudyTimeRows().size(), 1u);

    // Now the question whether the row exists fails too. Sending blindly could store the period
    // twice, so the call reports a second message and leaves the period open.
    ASSERT_TRUE(server->SetFailure(gateway, StandinServer::Failure::Error).ok());
    papers::SendStudyTimeRecord(ctx, "DINST", "法规");
    EXPECT_EQ(prompt.messages.size(), 2u);
    EXPECT_TRUE(session.studyPeriod.open());

    ASSERT_TRUE(server->ClearFailures().ok());
    SetServerTime("2024-05-01 09:02:20");
    papers::SendStudyTimeRecord(ctx, "DINST", "法规");
    EXPECT_FALSE(session.studyPeriod.open());
    EXPECT_EQ(prompt.messages.size(), 2u);
    const auto rows = StudyTimeRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["kssj"].asText(), "2024-05-01 09:00:00");
    // At 09:02:20 a new record would have held 140 seconds. The value 80 and the single row show
    // that the stored record was accepted as it was.
    EXPECT_EQ(rows[0]["bcys"].asInt(), 80);
}

TEST_F(StudyTimeTest, APeriodOpensAtTheServerClockOnlyWhenNoneIsOpen) {
    SetServerTime("2024-05-01 09:00:00");
    papers::OpenStudyPeriodIfClosed(ctx);
    EXPECT_EQ(session.studyPeriod.start, "2024-05-01 09:00:00");
    // A second call must not move the start, or the 30 minutes already studied would be lost from
    // the record.
    SetServerTime("2024-05-01 09:30:00");
    papers::OpenStudyPeriodIfClosed(ctx);
    EXPECT_EQ(session.studyPeriod.start, "2024-05-01 09:00:00");
}

}  // namespace
}  // namespace tavlen::testing
