/*
 * Runs the checks of a program folder one after another and writes each result to the stream as it
 * comes. Missing edition settings or databases end the run at once with 1, since the later steps
 * use them. Faults in the bank and the page script are only counted, so one run reports them
 * together. The server clock is asked last, and the verdict joins the fault count, the number of
 * questions and the server time.
 */
#include "app/check/folder_check.h"

#include <map>

#include "common/codec/bank_text.h"
#include "common/database/bank_store.h"
#include "common/database/databases.h"
#include "common/remote_sql/class_sql.h"
#include "common/remote_sql/server_date.h"
#include "common/remote_sql/server_sql_setup.h"
#include "common/settings/edition_profile.h"
#include "common/settings/ini_file.h"
#include "pages/page_script.h"
#include "platform/net/http_client.h"
#include "platform/ui/app_control.h"
#include "platform/ui/clock.h"
#include "platform/ui/prompt.h"

namespace tavlen::app {
namespace {

// Messages go to the report; questions are answered "no".
class ReportPrompt : public platform::ui::Prompt {
  public:
    // Only a reference is kept, so the stream must outlive the prompt.
    explicit ReportPrompt(std::ostream& out) : out_(out) {}
    void Message(const std::string& text, const std::string&) override {
        out_ << "message: " << text << "\n";
    }
    bool YesNo(const std::string& text, const std::string&) override {
        out_ << "question: " << text << "\n";
        return false;
    }
    std::optional<std::string> Input(const std::string& text, const std::string&,
                                     const std::string&) override {
        out_ << "input: " << text << "\n";
        // No value means that no input was given; the check never stops to wait for a user.
        return std::nullopt;
    }

  private:
    std::ostream& out_;
};

// Notes a request to end the program instead of carrying it out, so the check can still finish its
// report and return its code.
class RecordingAppControl : public platform::ui::AppControl {
  public:
    void EndProgram() override { ending_ = true; }
    bool Ending() const override { return ending_; }

  private:
    bool ending_ = false;
};

// Deciphers every stored text of one bank table and checks every tag; returns the faults.
int CheckBankTable(platform::db::Database& bank, const common::BankTextCodec& codec,
                   common::BankTable which, int& rows, std::ostream& out) {
    const std::string table = which == common::BankTable::Questions ? "题库表" : "tklrzb";
    auto result = common::ReadStoredTexts(bank, which);
    if (!result) {
        out << "  " << table << ": " << result.error() << "\n";
        // A table that cannot be read counts as one fault and leaves the row count unchanged.
        return 1;
    }
    int faults = 0;
    for (const auto& row : *result) {
        // Adds to the caller's counter rather than setting it, so the caller must start it at
        // zero.
        ++rows;
        const auto id = row["标识"].asInt();
        // The tag is checked together with the row's kind, chapter, category and number, so it is
        // tied to these values and not to the row's position.
        if (!codec.CheckTag(row["标签"].bytes(), row["题型"].asText(), row["章节"].asText(),
                            row["类别"].asText(), id)) {
            // The count goes up before the limit is tested, so faults beyond the fifth are still
            // counted but not printed. Both tests share the limit, and a row that fails both
            // counts twice: seven faults in a table give five lines and a return value of 7.
            if (++faults <= 5) out << "  " << table << " " << id << ": integrity tag differs\n";
        }
        if (codec.Decode(row["题目"]).empty()) {
            if (++faults <= 5) out << "  " << table << " " << id << ": empty stem\n";
        }
    }
    return faults;
}

}  // namespace

int CheckProgramFolder(const std::string& appPath, std::ostream& out) {
    out << "program folder: " << appPath << "\n";
    auto edition = common::InitEditionConstants(appPath);
    if (!edition) {
        out << "edition settings: " << edition.error() << "\n";
        return 1;
    }
    out << "edition: " << edition->CaptionPrefix << edition->CaptionSuffix << "\n";

    // These three are passed to OpenDatabases and declared before dbs, so they are destroyed after
    // it.
    ReportPrompt prompt(out);
    RecordingAppControl control;
    platform::log::Log log;
    auto dbs = common::OpenDatabases(appPath, *edition, prompt, log, control);
    if (!dbs) {
        out << "databases: not opened\n";
        return 1;
    }
    out << "databases: work, bank and information files open\n";

    common::BankTextCodec codec(*edition);
    int faults = 0;
    int questions = 0;
    int subQuestions = 0;
    // The two tables have separate row counters because the verdict asks only for questions; a
    // bank without sub-questions can still pass.
    faults += CheckBankTable(dbs->bank, codec, common::BankTable::Questions, questions, out);
    faults += CheckBankTable(dbs->bank, codec, common::BankTable::SubQuestions, subQuestions, out);
    out << "bank: " << questions << " questions, " << subQuestions << " sub-questions, " << faults
        << " faults\n";
    // These counts are for information: if the query fails, the list is left out and no fault is
    // added.
    if (auto kinds = common::CountQuestionsByKind(dbs->bank)) {
        for (const auto& row : *kinds) {
            out << "  " << row["题型"].asText() << " / " << row["单多判"].asText() << ": "
                << row["n"].asInt() << "\n";
        }
    }

    const Status script = pages::CheckPageScript(appPath, edition->CodecShift);
    out << "page script: " << (script ? std::string("sound") : script.error()) << "\n";
    // Added after the bank line is printed, so that line shows the bank's faults alone while the
    // verdict includes this one.
    if (!script) ++faults;

    const std::string ini = appPath + "/xhqset.ini";
    out << "settings: skin " << common::IniRead(ini, "xhqset", "skinz") << ", subject "
        << common::IniRead(ini, "xhqset", "mrkm") << "\n";

    platform::net::InlineWaiter waiter;
    platform::net::HttpClient http{waiter};
    platform::ui::SystemClock clock;
    common::classSql serverSql(http, clock);
    // The connection must be set up from the edition before ReadNow sends its request through it.
    common::remote::ConfigureServerSql(serverSql, *edition);
    common::ServerClock serverClock(serverSql, clock);
    const Status read = serverClock.ReadNow();
    const std::string serverTime = common::GetServerDate(serverClock);
    out << "server " << edition->MainServerUrl << ": "
        << (read.ok() ? "clock " + serverTime : "no answer: " + read.error()) << "\n";

    // An empty bank yields no faults, so the number of questions needs its own test: 0 faults with
    // 0 questions still returns 1.
    const bool sound = faults == 0 && questions > 0 && !serverTime.empty();
    out << (sound ? "the program folder is ready" : "the program folder has faults") << "\n";
    return sound ? 0 : 1;
}

}  // namespace tavlen::app
