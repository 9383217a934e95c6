// The study-record sync against the stand-in: the uploader's 40-second slots, an upload cut in
// the middle, a change made during an upload, the downloads, and two installations of one card
// that end with the same records.
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "common/remote_sql/server_sql_setup.h"
#include "online/sync/record_download.h"
#include "online/sync/record_upload.h"
#include "pages/pages_fixture.h"
#include "papers/study_records.h"

namespace tavlen::testing {
namespace {

constexpr const char* kSubject = "药学专业知识一";
constexpr const char* kGateway = "lmnet/tvsoftmdb/remotemdb1.asp";

class RecordingProgress : public online::SyncProgress {
  public:
    void Show(int max) override { shown.push_back(max); }
    void SetValue(int n) override { values.push_back(n); }
    void Hide() override { ++hidden; }
    std::vector<int> shown;
    std::vector<int> values;
    int hidden = 0;
};

// Rows as sorted texts, to compare tables regardless of row order.
using Table = std::vector<std::vector<std::string>>;
Table Texts(const std::vector<platform::db::Row>& rows) {
    Table out;
    for (const platform::db::Row& r : rows) {
        std::vector<std::string> t;
        for (const platform::db::Value& v : r.values()) t.push_back(v.asText());
        out.push_back(std::move(t));
    }
    std::sort(out.begin(), out.end());
    return out;
}

class RecordSyncTest : public PagesTest {
  protected:
    RecordSyncTest() {
        StartServer("2013-06-01 08:00:00");
        ConnectWorkCopy(root);
    }
    void ConnectWorkCopy(shell::CoreRoot& core) {
        common::EditionProfile e = folder.edition();
        e.MainServerUrl = server->baseUrl();
        common::remote::ConfigureServerWorkSql(core.serverWorkSql(), e);
        core.server().serverBaseUrl = server->scriptBaseUrl();
    }

    // Ticks the uploader at that many whole seconds after the main window's load. An upload
    // chosen by the tick is driven to its end as later ticks do: one a second later sends it,
    // the first after its requests ended takes it in.
    void TickAt(int seconds) {
        clock.monotonicMs = startMs + seconds * 1000LL;
        Drive(root.uploader());
    }
    void Drive(online::RecordUploader& uploader) {
        uploader.tick();
        if (!uploader.busy()) return;
        clock.monotonicMs += online::RecordUploader::kSendDelayMs;
        for (int i = 0; i < 2000 && uploader.busy(); ++i) {
            uploader.tick();
            if (uploader.busy()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_FALSE(uploader.busy());
    }
    void StartUploader() {
        startMs = clock.monotonicMs;
        root.uploader().SetMainWindowStartTime();
    }

    // Local track rows of the card: rq, da, bs, km, xlh.
    Table LocalTrack(platform::db::Database& work, const std::string& bs = "") {
        return Texts(*work.Query("SELECT rq, da, bs, km, xlh FROM stgjb WHERE kh = ?" +
                                     std::string(bs.empty() ? " AND ? = ''" : " AND bs = ?"),
                                 {session.cardNumber, bs}));
    }
    Table ServerTrack(const std::string& bs = "") {
        return Texts(
            *server->database().Query("SELECT rq, da, bs, km, xlh FROM stgjb WHERE kh = ?" +
                                          std::string(bs.empty() ? " AND ? = ''" : " AND bs = ?"),
                                      {session.cardNumber, bs}));
    }
    // Study fields: bs, km, xj, jh, biaoji, bj, ksda.
    Table LocalFields(platform::db::Database& work) {
        return Texts(*work.Query("SELECT bs, km, xj, jh, biaoji, bj, ksda FROM xjjhb WHERE kh = ?",
                                 {session.cardNumber}));
    }
    Table ServerFields() {
        return Texts(*server->database().Query(
            "SELECT bs, km, xj, jh, biaoji, bj, ksda FROM xjjhb WHERE kh = ?",
            {session.cardNumber}));
    }
    std::int64_t Pending(const std::string& bs) {
        return Count(
            "SELECT (SELECT count(*) FROM stgjb WHERE kh = ?1 AND bs = ?2 AND zw = '1') + "
            "(SELECT count(*) FROM xjjhb WHERE kh = ?1 AND bs = ?2 AND zw = '1')",
            {session.cardNumber, bs});
    }
    void AddTrackRow(const std::string& bs, const std::string& rq, const std::string& da) {
        ASSERT_TRUE(dbs.work
                        .Execute("INSERT INTO stgjb (rq, da, bs, km, kh, xlh, zw) "
                                 "VALUES (?, ?, ?, ?, ?, 'DINST', '1')",
                                 {rq, da, bs, kSubject, session.cardNumber})
                        .ok());
    }
    void Note(const std::string& bs, const std::string& text) {
        ASSERT_TRUE(
            papers::SetQuestionStudyField(ctx, kSubject, bs, papers::StudyField::bj, text).ok());
    }

    // Server rows of both tables for the card: two attempts and two study rows.
    void ServerRowsOfBothTables() {
        for (const char* bs : {"601", "602"}) {
            ASSERT_TRUE(server
                            ->Insert("stgjb", {{"rq", "2012-04-01 11:00:00"},
                                               {"da", "C"},
                                               {"bs", bs},
                                               {"km", kSubject},
                                               {"xlh", "DOTHER"},
                                               {"kh", session.cardNumber}})
                            .ok());
            ASSERT_TRUE(server
                            ->Insert("xjjhb", {{"bs", bs},
                                               {"xj", "3"},
                                               {"km", kSubject},
                                               {"bj", "服务器笔记"},
                                               {"xlh", "DOTHER"},
                                               {"kh", session.cardNumber}})
                            .ok());
        }
    }

    std::int64_t startMs = 0;
};

TEST_F(RecordSyncTest, ThreeFlaggedQuestionsGoUpOneEachFortySecondsThenTheUploaderStops) {
    for (const char* bs : {"101", "102", "103"})
        ASSERT_TRUE(papers::RecordAnswer(ctx, kSubject, bs, "A").ok());
    // A flagged row of another card is never taken.
    ASSERT_TRUE(dbs.work
                    .Execute("INSERT INTO stgjb (rq, da, bs, km, kh, xlh, zw) VALUES "
                             "('2013-01-01 08:00:00', 'B', '109', ?, 'other', 'DX', '1')",
                             {kSubject})
                    .ok());
    StartUploader();
    const struct {
        int second;
        size_t onServer;
        bool running;
    } steps[] = {{39, 0, true},  {40, 1, true},  {41, 1, true},  {79, 1, true},  {80, 2, true},
                 {100, 2, true}, {120, 3, true}, {159, 3, true}, {160, 3, false}};
    for (const auto& step : steps) {
        TickAt(step.second);
        EXPECT_EQ(ServerTrack().size(), step.onServer) << step.second;
        EXPECT_EQ(root.uploader().enabled(), step.running) << step.second;
    }
    EXPECT_EQ(ServerTrack(), LocalTrack(dbs.work));
    EXPECT_EQ(Pending("101") + Pending("102") + Pending("103"), 0);
    EXPECT_TRUE(server->Rows("stgjb").size() == 3u);  // nothing of the other card
    // A new mark switches it on again.
    ASSERT_NO_FATAL_FAILURE(Note("101", "笔记"));
    EXPECT_TRUE(root.uploader().enabled());
}

TEST_F(RecordSyncTest, TheUploadRunsBesideTheTicksAndATickWhileItIsUnderWayIsSkipped) {
    for (const char* bs : {"101", "102"})
        ASSERT_TRUE(papers::RecordAnswer(ctx, kSubject, bs, "A").ok());
    online::RecordUploader& uploader = root.uploader();
    StartUploader();
    clock.monotonicMs = startMs + 40'000;
    uploader.tick();  // the slot chooses 101
    ASSERT_TRUE(uploader.busy());
    // The first request stalls two seconds on the server.
    ASSERT_TRUE(server->SetFailure(kGateway, StandinServer::Failure::Stall, 2).ok());
    clock.monotonicMs = startMs + 41'000;
    uploader.tick();  // sends it
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_TRUE(server->ClearFailures().ok());

    // The next slot comes while the requests are under way: its tick returns at once and
    // starts nothing.
    clock.monotonicMs = startMs + 80'000;
    const auto before = std::chrono::steady_clock::now();
    uploader.tick();
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(100));
    EXPECT_TRUE(uploader.busy());
    EXPECT_TRUE(ServerTrack().empty());

    Drive(uploader);  // the stalled request is answered; the upload of 101 ends
    EXPECT_EQ(uploader.lastError(), "");
    EXPECT_EQ(ServerTrack(), LocalTrack(dbs.work, "101"));
    EXPECT_EQ(Pending("101"), 0);
    EXPECT_EQ(Pending("102"), 2);  // the skipped slot sent nothing
    TickAt(120);
    EXPECT_EQ(Pending("102"), 0);
}

TEST_F(RecordSyncTest, AnUploadCutInTheMiddleLosesAndDuplicatesNothingAfterTheNextSlot) {
    ASSERT_NO_FATAL_FAILURE(AddTrackRow("201", "2013-01-01 08:00:00", "A"));
    ASSERT_NO_FATAL_FAILURE(AddTrackRow("201", "2013-01-02 08:00:00", "B"));
    ASSERT_NO_FATAL_FAILURE(AddTrackRow("201", "2013-01-03 08:00:00", "C"));
    ASSERT_NO_FATAL_FAILURE(Note("201", "它's 笔记"));
    // The server already holds an older copy of the question and rows that must stay.
    ASSERT_TRUE(server
                    ->Insert("stgjb", {{"rq", "2012-12-01 08:00:00"},
                                       {"da", "D"},
                                       {"bs", "201"},
                                       {"km", kSubject},
                                       {"xlh", "DINST"},
                                       {"kh", session.cardNumber}})
                    .ok());
    ASSERT_TRUE(server
                    ->Insert("stgjb", {{"rq", "2012-12-01 08:00:00"},
                                       {"da", "D"},
                                       {"bs", "299"},
                                       {"km", kSubject},
                                       {"xlh", "DINST"},
                                       {"kh", session.cardNumber}})
                    .ok());
    const Table untouched = ServerTrack("299");

    // The delete and the first insert reach the server; then the connection is cut.
    ASSERT_TRUE(server->SetFailure(kGateway, StandinServer::Failure::Refuse, 0, 2).ok());
    StartUploader();
    TickAt(40);
    EXPECT_FALSE(root.uploader().lastError().empty());
    EXPECT_EQ(ServerTrack("201").size(), 1u);  // short of rows for now
    EXPECT_EQ(Pending("201"), 4);              // three track rows and the study fields

    ASSERT_TRUE(server->ClearFailures().ok());
    TickAt(80);
    EXPECT_EQ(root.uploader().lastError(), "");
    EXPECT_EQ(ServerTrack("201"), LocalTrack(dbs.work, "201"));
    EXPECT_EQ(ServerFields(), LocalFields(dbs.work));
    EXPECT_EQ(ServerTrack("299"), untouched);
    EXPECT_EQ(Pending("201"), 0);
    TickAt(120);
    EXPECT_FALSE(root.uploader().enabled());
}

TEST_F(RecordSyncTest, AQuestionWhoseUploadKeepsFailingBlocksNoOther) {
    // The first flagged question carries a typed answer too long for any request: its upload
    // always fails.
    ASSERT_NO_FATAL_FAILURE(AddTrackRow("701", "2013-01-01 08:00:00", "A"));
    ASSERT_TRUE(papers::SetQuestionStudyField(ctx, kSubject, "701", papers::StudyField::ksda,
                                              std::string(2'000'000, 'x'))
                    .ok());
    ASSERT_NO_FATAL_FAILURE(AddTrackRow("702", "2013-01-01 08:00:00", "B"));
    ASSERT_NO_FATAL_FAILURE(AddTrackRow("703", "2013-01-01 08:00:00", "C"));
    StartUploader();
    TickAt(40);
    EXPECT_FALSE(root.uploader().lastError().empty());
    TickAt(80);  // the others go first
    TickAt(120);
    EXPECT_EQ(ServerTrack("702").size(), 1u);
    EXPECT_EQ(ServerTrack("703").size(), 1u);
    TickAt(160);  // then it is tried again
    EXPECT_FALSE(root.uploader().lastError().empty());
    EXPECT_EQ(Pending("701"), 2);
    EXPECT_TRUE(root.uploader().enabled());
}

TEST_F(RecordSyncTest, AnAnswerRecordedDuringTheUploadStaysPendingForTheNextSlot) {
    ASSERT_NO_FATAL_FAILURE(AddTrackRow("301", "2013-01-01 08:00:00", "A"));
    // The first insert waits a second on the server; meanwhile another answer is recorded.
    ASSERT_TRUE(server->SetFailure(kGateway, StandinServer::Failure::Stall, 1, 1).ok());
    // Opened beforehand: deriving its key takes long under the sanitizers, and the answer must
    // land while the insert waits.
    platform::db::Database work = folder.OpenWork();
    std::thread other([this, &work] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_TRUE(work.Execute("INSERT INTO stgjb (rq, da, bs, km, kh, xlh, zw) "
                                 "VALUES ('2013-01-05 08:00:00', 'E', '301', ?, ?, 'DINST', '1')",
                                 {kSubject, session.cardNumber})
                        .ok());
    });
    StartUploader();
    TickAt(40);
    other.join();
    EXPECT_EQ(ServerTrack("301").size(), 1u);
    EXPECT_EQ(Pending("301"), 2);  // nothing was cleared

    ASSERT_TRUE(server->ClearFailures().ok());
    TickAt(80);
    EXPECT_EQ(ServerTrack("301"), LocalTrack(dbs.work, "301"));
    EXPECT_EQ(ServerTrack("301").size(), 2u);
    EXPECT_EQ(Pending("301"), 0);
}

TEST_F(RecordSyncTest, DownloadsAddMissingRowsAndNeverOverwriteAPendingQuestion) {
    const std::string card = session.cardNumber;
    auto serverTrack = [&](const char* rq, const char* da, const char* bs) {
        ASSERT_TRUE(server
                        ->Insert("stgjb", {{"rq", rq},
                                           {"da", da},
                                           {"bs", bs},
                                           {"km", kSubject},
                                           {"xlh", "DOTHER"},
                                           {"kh", card}})
                        .ok());
    };
    auto serverFields = [&](const char* bs, const char* bj, const char* xlh) {
        ASSERT_TRUE(server
                        ->Insert("xjjhb", {{"bs", bs},
                                           {"xj", "3"},
                                           {"jh", "1"},
                                           {"cc", 2},
                                           {"dc", 5},
                                           {"km", kSubject},
                                           {"biaoji", "1"},
                                           {"fl", "已经做过"},
                                           {"bj", bj},
                                           {"ksda", "AB"},
                                           {"xlh", xlh},
                                           {"kh", card}})
                        .ok());
    };
    // Local: one attempt of 401, a study row of 402 (uploaded, not pending) and a pending note
    // on 403.
    ASSERT_TRUE(dbs.work
                    .Execute("INSERT INTO stgjb (rq, da, bs, km, kh, xlh, zw) VALUES "
                             "('2012-03-05 09:05:00', 'A', '401', ?, ?, 'DINST', '0')",
                             {kSubject, card})
                    .ok());
    ASSERT_NO_FATAL_FAILURE(Note("402", "本机旧笔记"));
    ASSERT_TRUE(dbs.work.Execute("UPDATE xjjhb SET zw = '0' WHERE bs = '402'").ok());
    ASSERT_NO_FATAL_FAILURE(Note("403", "本机新笔记"));
    // Server: the same attempt spelt another way, two new attempts, and study rows of all three.
    serverTrack("2012/3/5 9:05:00", "A", "401");
    serverTrack("2012-03-06 10:00:00", "B", "401");
    serverTrack("2012-04-01 11:00:00", "C", "404");
    serverFields("402", "服务器笔记", "DOTHER");
    serverFields("403", "服务器旧笔记", "DOTHER");
    serverFields("405", "新题笔记", "DOTHER");

    RecordingProgress progress;
    ASSERT_TRUE(online::DownloadRecords(ctx, root.serverWorkSql(), progress).ok());

    EXPECT_EQ(LocalTrack(dbs.work),
              (Table{{"2012-03-05 09:05:00", "A", "401", kSubject, "DINST"},
                     {"2012-03-06 10:00:00", "B", "401", kSubject, "DOTHER"},
                     {"2012-04-01 11:00:00", "C", "404", kSubject, "DOTHER"}}));
    EXPECT_EQ(Count("SELECT count(*) FROM stgjb WHERE zw = '1'"), 0);  // downloads are not sent
    EXPECT_EQ(papers::GetQuestionStudyField(ctx, kSubject, "402", papers::StudyField::bj),
              "服务器笔记");
    EXPECT_EQ(Count("SELECT count(*) FROM xjjhb WHERE bs = '402' AND xlh = 'DINST'"), 1);
    EXPECT_EQ(papers::GetQuestionStudyField(ctx, kSubject, "403", papers::StudyField::bj),
              "本机新笔记");
    EXPECT_EQ(Pending("403"), 1);
    EXPECT_EQ(papers::GetQuestionStudyField(ctx, kSubject, "405", papers::StudyField::cc), "2");
    EXPECT_EQ(progress.shown, (std::vector<int>{3, 3}));
    EXPECT_EQ(progress.values, (std::vector<int>{1, 2, 3, 1, 2, 3}));
    EXPECT_EQ(progress.hidden, 2);

    // Equal counts now: nothing more is read.
    progress = {};
    ASSERT_TRUE(online::DownloadRecords(ctx, root.serverWorkSql(), progress).ok());
    EXPECT_TRUE(progress.shown.empty());
}

TEST_F(RecordSyncTest, AFailedDownloadLeavesTheLocalTablesAsTheyWere) {
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(
            server
                ->Insert("stgjb", {{"rq", "2012-04-0" + std::to_string(i + 1) + " 11:00:00"},
                                   {"da", "C"},
                                   {"bs", "501"},
                                   {"km", kSubject},
                                   {"xlh", "DOTHER"},
                                   {"kh", session.cardNumber}})
                .ok());
    }
    ASSERT_TRUE(dbs.work
                    .Exec("CREATE TRIGGER refuse BEFORE INSERT ON stgjb WHEN "
                          "(SELECT count(*) FROM stgjb) >= 1 BEGIN SELECT RAISE(ABORT, 'full'); "
                          "END")
                    .ok());
    RecordingProgress progress;
    EXPECT_FALSE(online::DownloadRecords(ctx, root.serverWorkSql(), progress).ok());
    EXPECT_TRUE(LocalTrack(dbs.work).empty());
    EXPECT_EQ(progress.hidden, 1);
}

// The local row of a question cannot be looked up once a row is there (xjjhb is a view whose
// bs overflows, taking inserts): the download fails and writes neither table, rather than adding
// rows as if none were there.
TEST_F(RecordSyncTest, ALocalReadThatFailsAbortsTheDownloadWithNoRowsWritten) {
    ServerRowsOfBothTables();
    ASSERT_TRUE(dbs.work
                    .Exec("ALTER TABLE xjjhb RENAME TO xjjhb_rows; "
                          "CREATE VIEW xjjhb AS SELECT km, kh, zw, "
                          "abs(-9223372036854775807 - 1 + 0 * length(bs)) AS bs FROM xjjhb_rows; "
                          "CREATE TRIGGER xjjhb_add INSTEAD OF INSERT ON xjjhb BEGIN "
                          "INSERT INTO xjjhb_rows (bs, km, kh) VALUES (new.bs, new.km, new.kh); "
                          "END")
                    .ok());
    RecordingProgress progress;
    EXPECT_FALSE(online::DownloadRecords(ctx, root.serverWorkSql(), progress).ok());
    EXPECT_TRUE(LocalTrack(dbs.work).empty());
    EXPECT_EQ(Count("SELECT count(*) FROM xjjhb_rows"), 0);
}

// Killed after the track rows were written and before the study rows: the next reader finds
// neither.
TEST_F(RecordSyncTest, AKillBetweenTheTwoTablesLeavesNeither) {
    ServerRowsOfBothTables();
    // The second table's progress is where the child dies.
    class KillingProgress : public RecordingProgress {
      public:
        void Show(int max) override {
            RecordingProgress::Show(max);
            if (shown.size() == 2) raise(SIGKILL);
        }
    };
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        KillingProgress progress;
        (void)online::DownloadRecords(ctx, root.serverWorkSql(), progress);
        _exit(3);  // not reached while the kill guard holds
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended without the kill";
    EXPECT_TRUE(LocalTrack(dbs.work).empty());
    EXPECT_TRUE(LocalFields(dbs.work).empty());
    // The same download, not killed, writes both.
    RecordingProgress progress;
    ASSERT_TRUE(online::DownloadRecords(ctx, root.serverWorkSql(), progress).ok());
    EXPECT_EQ(LocalTrack(dbs.work).size(), 2u);
    EXPECT_EQ(LocalFields(dbs.work).size(), 2u);
}

// A second installation of the same card: its own program folder and core, the same stand-in.
struct SecondInstallation {
    ProgramFolder folder;
    common::Databases dbs = folder.OpenDatabases();
};

TEST_F(RecordSyncTest, TwoInstallationsOfOneCardEndWithTheSameRecords) {
    SecondInstallation other;
    HeadlessCore second{other.folder, other.dbs, prompt, appControl, log,
                        clock,        pump,      random, http};
    shell::CoreRoot& b = second.root;
    b.session().cardNumber = session.cardNumber;
    b.session().installCode = "OTHER";
    common::remote::ConfigureServerSql(b.serverSql(), [&] {
        common::EditionProfile e = folder.edition();
        e.MainServerUrl = server->baseUrl();
        return e;
    }());
    ConnectWorkCopy(b);
    ASSERT_TRUE(b.serverClock().ReadNow().ok());

    // A answers 601 and notes it; B answers 602 and notes 603 without answering it.
    ASSERT_TRUE(papers::RecordAnswer(ctx, kSubject, "601", "A").ok());
    ASSERT_NO_FATAL_FAILURE(Note("601", "甲的笔记"));
    ASSERT_TRUE(papers::RecordAnswer(b.context(), kSubject, "602", "B").ok());
    ASSERT_TRUE(papers::SetQuestionStudyField(b.context(), kSubject, "603", papers::StudyField::bj,
                                              "乙的笔记")
                    .ok());

    StartUploader();
    b.uploader().SetMainWindowStartTime();
    for (int slot = 1; slot <= 3; ++slot) {
        TickAt(40 * slot);
        clock.monotonicMs = startMs + 40'000LL * slot;  // the same slot for the other one
        Drive(b.uploader());
    }
    EXPECT_FALSE(root.uploader().enabled());
    EXPECT_FALSE(b.uploader().enabled());

    RecordingProgress progress;
    for (shell::CoreRoot* core : {&root, &b}) {
        ASSERT_TRUE(online::DownloadRecords(core->context(), core->serverWorkSql(), progress).ok());
    }
    EXPECT_EQ(LocalTrack(dbs.work), LocalTrack(other.dbs.work));
    EXPECT_EQ(LocalTrack(dbs.work), ServerTrack());
    EXPECT_EQ(LocalTrack(dbs.work).size(), 2u);
    EXPECT_EQ(LocalFields(dbs.work), LocalFields(other.dbs.work));
    EXPECT_EQ(LocalFields(dbs.work), ServerFields());
    EXPECT_EQ(LocalFields(dbs.work).size(), 3u);  // 602 gets its row from the track
}

}  // namespace
}  // namespace tavlen::testing
