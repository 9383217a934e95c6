// The settings tab's option panel: what the load shows, what each box and the save button
// store, and the time limits the save refuses.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "common/settings/ini_file.h"
#include "common/util/file_text.h"
#include "common/util/numeric_value.h"
#include "pages/keypad/keypad_dispatcher.h"
#include "papers/papers_fixture.h"
#include "shell/settings/settings_panel_controller.h"

namespace tavlen::testing {
namespace {

// sp is declared last because it is built from ctx and the three objects above it. Tests read
// panel.status after a save, so sp works on the fixture's own panel.
class SettingsPanelTest : public PapersTest {
  protected:
    std::string Ini(const std::string& key) {
        return common::IniRead(folder.iniPath(), "xhqset", key);
    }
    // A fatal ASSERT in a helper returns from the helper alone, so a test that must stop with it
    // wraps the call in ASSERT_NO_FATAL_FAILURE.
    void SetIni(const std::string& key, const std::string& value) {
        ASSERT_TRUE(common::IniWrite(folder.iniPath(), "xhqset", key, value).ok());
    }
    void SetSystem(int login, int zdda, int sdda, const std::string& cssj) {
        ASSERT_TRUE(dbs.work
                        .Execute("UPDATE system SET login = ?, zdda = ?, sdda = ?, cssj = ?",
                                 {login, zdda, sdda, cssj})
                        .ok());
    }
    std::string IniBytes() { return common::ReadFileBytes(folder.iniPath()).value(); }
    // Reads the limit as a number and formats it again, so the comparison does not depend on how
    // the column keeps the text SetSystem binds. Without a value it gives "?", which equals no
    // expected limit.
    std::string StoredLimit() {
        auto v = dbs.work.QueryValue("SELECT cssj FROM system").value();
        return v ? common::NumberText(v->asReal()) : "?";
    }

    common::SystemSettings settings;
    pages::AnswerShowOptions options;
    papers::PaperPanel panel;
    shell::SettingsPanel sp{shell::SettingsPanelParts{ctx, settings, options, panel}};
};

TEST_F(SettingsPanelTest, LoadShowsTheTableAndTheIniWithoutWritingAnything) {
    struct Case {
        int login, zdda, sdda;
        std::string loginzt, autoupdate, jpkjj;
        bool checkclip, check2, check1, checkupdate, chkjp;
    };
    // sdda shows in Check1 and zdda in Check2, and sdda wins when both are 1, as in the first row.
    // login stays 0 because a stored 1 can make the load write loginzt, which would break the byte
    // comparison below.
    const Case cases[] = {
        // Both answer options stored: only the manual one is ticked.
        {0, 1, 1, "", "1", "1", false, false, true, true, true},
        {0, 1, 0, "", "0", "0", false, true, false, false, false},
        // INI loginzt decides the auto-login box, whatever `system`.login holds.
        {0, 0, 0, "1", "", "", true, false, false, false, false},
    };
    for (const Case& c : cases) {
        ASSERT_NO_FATAL_FAILURE(SetSystem(c.login, c.zdda, c.sdda, "45"));
        ASSERT_NO_FATAL_FAILURE(SetIni("loginzt", c.loginzt));
        ASSERT_NO_FATAL_FAILURE(SetIni("autoupdate", c.autoupdate));
        ASSERT_NO_FATAL_FAILURE(SetIni("jpkjj", c.jpkjj));
        // Clears what the previous case left in the shared options, so the boxes checked below
        // come from this load.
        options = {};
        // Taken after the SetIni calls, so the comparison covers iniRead alone.
        const std::string before = IniBytes();
        sp.iniRead();
        SCOPED_TRACE(c.loginzt + "/" + c.autoupdate + "/" + c.jpkjj);
        EXPECT_EQ(sp.state().Checkclip, c.checkclip);
        EXPECT_EQ(sp.Check2(), c.check2);
        EXPECT_EQ(sp.Check1(), c.check1);
        EXPECT_EQ(sp.state().Checkupdate, c.checkupdate);
        EXPECT_EQ(sp.chkjp(), c.chkjp);
        EXPECT_EQ(sp.Txtcssj(), "45");
        EXPECT_EQ(IniBytes(), before);
    }
    EXPECT_TRUE(prompt.messages.empty());
}

TEST_F(SettingsPanelTest, AutoLoginStoredInTheTableTicksTheBoxAndTheIniKey) {
    // With login = 1 in the table the box is ticked for either INI value; starting from "", the
    // load itself has to write the "1".
    for (const std::string loginzt : {"", "1"}) {
        SetSystem(1, 0, 1, "45");
        SetIni("loginzt", loginzt);
        sp.iniRead();
        EXPECT_TRUE(sp.state().Checkclip) << loginzt;
        EXPECT_EQ(Ini("loginzt"), "1");  // what the login window obeys
        EXPECT_TRUE(sp.Check1());
    }
    EXPECT_TRUE(prompt.messages.empty());
}

TEST_F(SettingsPanelTest, EmptyTableKeepsTheDefaultLimit) {
    ASSERT_TRUE(dbs.work.Execute("DELETE FROM system").ok());
    sp.iniRead();
    EXPECT_EQ(sp.Txtcssj(), "120");
    EXPECT_FALSE(sp.Check1());
    EXPECT_FALSE(sp.Check2());
}

TEST_F(SettingsPanelTest, AnswerShowBoxesExcludeEachOther) {
    sp.Check1_Click(true);
    sp.Check2_Click(true);
    EXPECT_TRUE(sp.Check2());
    EXPECT_FALSE(sp.Check1());
    sp.Check1_Click(true);
    EXPECT_TRUE(sp.Check1());
    EXPECT_FALSE(sp.Check2());
    // Unticking one box does not tick the other: both off is a valid state.
    sp.Check1_Click(false);
    EXPECT_FALSE(sp.Check1());
    EXPECT_FALSE(sp.Check2());
}

TEST_F(SettingsPanelTest, LoginAndUpdateBoxesStoreAtOnce) {
    ASSERT_NO_FATAL_FAILURE(SetIni("loginzt", "1"));
    sp.iniRead();
    sp.Checkclip_Click(false);
    EXPECT_EQ(Ini("loginzt"), "");
    // Unticked is stored as an empty value, not as "0" as for autoupdate; the raw bytes pin that
    // the key keeps its line, ended by CRLF.
    EXPECT_EQ(IniBytes().find("loginzt=\r\n") != std::string::npos, true);
    sp.Checkclip_Click(true);
    EXPECT_EQ(Ini("loginzt"), "1");
    sp.Checkupdate_Click(false);
    EXPECT_EQ(Ini("autoupdate"), "0");
    sp.Checkupdate_Click(true);
    EXPECT_EQ(Ini("autoupdate"), "1");
    // A second panel reads back what the first stored.
    papers::PaperPanel panel2;
    common::SystemSettings settings2;
    pages::AnswerShowOptions options2;
    shell::SettingsPanel again{shell::SettingsPanelParts{ctx, settings2, options2, panel2}};
    again.iniRead();
    EXPECT_TRUE(again.state().Checkclip);
    EXPECT_TRUE(again.state().Checkupdate);
}

TEST_F(SettingsPanelTest, BoxWhoseValueTheFileRefusedShowsTheFile) {
    sp.iniRead();
    // With the file gone both INI writes fail. Each box then ends opposite to its click, and each
    // failure adds one message, hence the two equal entries.
    ASSERT_EQ(std::remove(folder.iniPath().c_str()), 0);
    sp.Checkclip_Click(true);
    sp.Checkupdate_Click(false);
    EXPECT_FALSE(sp.state().Checkclip);
    EXPECT_TRUE(sp.state().Checkupdate);
    EXPECT_EQ(prompt.messages, std::vector<std::string>(2, papers::kSettingsWriteFailedMessage));
}

TEST_F(SettingsPanelTest, KeypadBoxActsAtOnceAndShowsTheKeys) {
    sp.chkjp_Click(true);
    EXPECT_TRUE(session.keypadOption);
    EXPECT_EQ(prompt.messages, std::vector<std::string>{pages::KeypadHelpMessage()});
    // Stored only by the save button.
    ASSERT_NO_FATAL_FAILURE(SetIni("jpkjj", "0"));
    // The key was just set to "0", so a click that stored the option would show as "1" here.
    sp.chkjp_Click(true);
    EXPECT_EQ(Ini("jpkjj"), "0");
    sp.SmartNetXpButton1_MouseDown();
    EXPECT_EQ(Ini("jpkjj"), "1");
    sp.chkjp_Click(false);
    sp.SmartNetXpButton1_MouseDown();
    EXPECT_EQ(Ini("jpkjj"), "0");
}

TEST_F(SettingsPanelTest, SaveStoresAcceptedLimitsOnlyAndAlwaysTheKeypadOption) {
    struct Case {
        std::string typed;
        bool saved;
    };
    // A limit is accepted when the whole text is a number above zero, fractions included: "12abc"
    // is refused though it starts with digits.
    const Case cases[] = {{"45", true},  {"1.5", true},  {"", false},     {"0", false},
                          {"-5", false}, {"abc", false}, {"12abc", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ASSERT_NO_FATAL_FAILURE(SetSystem(0, 0, 0, "120"));
        // Emptied so that the "0" found after the save must have been written by it, also when the
        // limit is refused.
        ASSERT_NO_FATAL_FAILURE(SetIni("jpkjj", ""));
        panel.status.clear();
        sp.iniRead();
        sp.Check2_Click(true);
        sp.Txtcssj_Change(c.typed);
        // The session takes the typed text at once, even text the save will refuse.
        EXPECT_EQ(session.timeLimitText, c.typed);
        sp.SmartNetXpButton1_MouseDown();
        EXPECT_EQ(Ini("jpkjj"), "0");
        EXPECT_EQ(StoredLimit(), c.saved ? c.typed : "120");
        // Check2 is ticked in each case, yet a refused limit holds back the answer option too, not
        // just cssj.
        EXPECT_EQ(Count("SELECT count(*) FROM system WHERE zdda = 1"), c.saved ? 1 : 0);
        EXPECT_EQ(panel.status, c.saved ? shell::kSystemSettingsSaved : "");
    }
    EXPECT_TRUE(prompt.messages.empty());
}

// The table is saved first and the file last; a failure of either is shown, and the table's
// stops the save before the file.
TEST_F(SettingsPanelTest, SaveWritesTheTableFirstAndShowsEitherFailure) {
    SetSystem(0, 0, 0, "120");
    SetIni("jpkjj", "0");
    sp.iniRead();
    sp.chkjp_Click(true);
    // Ticking the keypad box showed its help message; it is dropped so the lists below hold only
    // what the save shows.
    prompt.messages.clear();
    sp.Txtcssj_Change("45");

    // The trigger aborts an update of a system row while reads still work, so StoredLimit can show
    // that 120 stayed.
    ASSERT_TRUE(dbs.work.Exec(
        "CREATE TRIGGER no_save BEFORE UPDATE ON system BEGIN SELECT RAISE(ABORT, 'full'); END"));
    sp.SmartNetXpButton1_MouseDown();
    EXPECT_EQ(prompt.messages, std::vector<std::string>{shell::kSystemSettingsNotSaved});
    EXPECT_EQ(StoredLimit(), "120");
    EXPECT_EQ(Ini("jpkjj"), "0");
    EXPECT_EQ(panel.status, "");

    ASSERT_TRUE(dbs.work.Exec("DROP TRIGGER no_save"));
    prompt.messages.clear();
    // Kept for the restore further down. In this second save the table takes 45 before the file
    // fails, so the new limit stays stored while the status remains empty.
    const std::string ini = IniBytes();
    ASSERT_EQ(std::remove(folder.iniPath().c_str()), 0);
    sp.SmartNetXpButton1_MouseDown();
    EXPECT_EQ(prompt.messages, std::vector<std::string>{papers::kSettingsWriteFailedMessage});
    EXPECT_EQ(StoredLimit(), "45");
    EXPECT_EQ(panel.status, "");

    // Binary mode writes the line ends back unchanged, and the temporary stream closes at the end
    // of the statement, so the file is complete before the save.
    std::ofstream(folder.iniPath(), std::ios::binary) << ini;
    prompt.messages.clear();
    sp.SmartNetXpButton1_MouseDown();
    EXPECT_TRUE(prompt.messages.empty());
    EXPECT_EQ(Ini("jpkjj"), "1");
    EXPECT_EQ(panel.status, shell::kSystemSettingsSaved);
}

TEST_F(SettingsPanelTest, SaveRoundTripsThroughTheFileAndTheTable) {
    sp.iniRead();
    sp.Check1_Click(true);
    sp.Txtcssj_Change("90");
    sp.Check4_Click(true);
    sp.Checkclip_Click(true);
    sp.SmartNetXpButton1_MouseDown();
    // One row must meet all the conditions together: among them login from Checkclip, sdda from
    // Check1 with zdda off, and the typed 90.
    EXPECT_EQ(Count("SELECT count(*) FROM system WHERE login = 1 AND sdda = 1 AND zdda = 0 "
                    "AND zkz = 1 AND cssj = 90"),
              1);

    // A new session over the same databases and folder: the first one still holds 90 in
    // timeLimitText, so reusing it would not prove that the limit was stored.
    papers::TestSession fresh;
    papers::PapersContext ctx2{dbs,    fresh, serverSql, serverClock,      clock,
                               prompt, log,   random,    folder.appPath(), views.All()};
    common::SystemSettings settings2;
    pages::AnswerShowOptions options2;
    papers::PaperPanel panel2;
    shell::SettingsPanel again{shell::SettingsPanelParts{ctx2, settings2, options2, panel2}};
    again.iniRead();
    EXPECT_TRUE(again.Check1());
    EXPECT_FALSE(again.Check2());
    EXPECT_EQ(again.Txtcssj(), "90");
    EXPECT_TRUE(again.state().Check4);
    EXPECT_TRUE(again.state().Checkclip);
}

}  // namespace
}  // namespace tavlen::testing
