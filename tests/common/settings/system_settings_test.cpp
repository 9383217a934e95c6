/*
 * Checks how the system table of the work database is loaded into a settings object and saved from
 * a set of input values. A load takes the values of the last row. A save writes to all rows, or
 * adds one if the table is empty, and also updates the settings object, which the tests then read
 * without loading again.
 */
#include "common/settings/system_settings.h"

#include <gtest/gtest.h>

#include "support/program_folder.h"

namespace tavlen::common {
namespace {

using testing::ProgramFolder;

class SystemSettingsTest : public ::testing::Test {
  protected:
    std::int64_t RowCount() {
        // count(*) yields a row even for an empty table, so there is a value to read here.
        return work.QueryValue("SELECT count(*) FROM system").value()->asInt();
    }

    // The order matters: the database is opened from the folder, and as members are destroyed in
    // reverse, it goes before the folder does.
    ProgramFolder folder;
    platform::db::Database work = folder.OpenWork();
    common::SystemSettings settings;
};

TEST_F(SystemSettingsTest, OneShippedRow) {
    // The value is null until the first load, which sets it apart from a stored 0.
    EXPECT_TRUE(settings.cssj.isNull());
    ASSERT_TRUE(common::LoadSystemSettings(work, settings));
    EXPECT_EQ(settings.cssj.asInt(), 120);
    EXPECT_EQ(settings.login.asInt(), 0);

    ASSERT_TRUE(common::SaveSystemSettings(
        work, {.login = 1, .zdda = 1, .sdda = 0, .cssjText = "90", .zkz = 1}, settings));
    EXPECT_EQ(RowCount(), 1);
    EXPECT_EQ(settings.login.asInt(), 1);
    EXPECT_EQ(settings.zdda.asInt(), 1);
    EXPECT_EQ(settings.sdda.asInt(), 0);
    EXPECT_EQ(settings.cssj.asReal(), 90.0);
    EXPECT_EQ(settings.zkz.asInt(), 1);
}

TEST_F(SystemSettingsTest, TwoRowsReadTheLastAndWriteBoth) {
    ASSERT_TRUE(
        work.Execute("INSERT INTO system (login, zdtt, ttsj, zdda, sdda, qpcs, cssj, zkz, "
                     "kskm) VALUES (1, 2, 3, 1, 1, 4, 45, 1, '药学专业知识二')"));
    ASSERT_TRUE(common::LoadSystemSettings(work, settings));
    EXPECT_EQ(settings.cssj.asInt(), 45);
    EXPECT_EQ(settings.zdtt.asInt(), 2);
    EXPECT_EQ(settings.ttsj.asInt(), 3);
    EXPECT_EQ(settings.qpcs.asInt(), 4);
    EXPECT_EQ(settings.kskm, "药学专业知识二");

    ASSERT_TRUE(common::SaveSystemSettings(
        work, {.login = 0, .zdda = 0, .sdda = 1, .cssjText = "150", .zkz = 0}, settings));
    EXPECT_EQ(RowCount(), 2);
    // Ordering by rowid puts the inserted row second, which the check of kskm on index 1 needs.
    auto rows = work.Query("SELECT login, sdda, cssj, zkz, kskm FROM system ORDER BY rowid");
    ASSERT_TRUE(rows);
    for (const auto& r : *rows) {
        EXPECT_EQ(r["login"].asInt(), 0);
        EXPECT_EQ(r["sdda"].asInt(), 1);
        EXPECT_EQ(r["cssj"].asInt(), 150);
        EXPECT_EQ(r["zkz"].asInt(), 0);
    }
    EXPECT_EQ((*rows)[1]["kskm"].asText(), "药学专业知识二");  // columns not saved stay
    EXPECT_EQ(settings.cssj.asInt(), 150);
}

TEST_F(SystemSettingsTest, EmptyTableKeepsSettingsAndASaveAddsOneRow) {
    ASSERT_TRUE(common::LoadSystemSettings(work, settings));
    ASSERT_TRUE(work.Execute("DELETE FROM system"));
    // Loading from an empty table succeeds and changes nothing, so the 120 of the first load
    // remains.
    ASSERT_TRUE(common::LoadSystemSettings(work, settings));
    EXPECT_EQ(settings.cssj.asInt(), 120);  // as it was

    ASSERT_TRUE(common::SaveSystemSettings(work, {.login = 1, .cssjText = "abc"}, settings));
    EXPECT_EQ(RowCount(), 1);
    EXPECT_EQ(settings.login.asInt(), 1);
    EXPECT_EQ(settings.cssj.asReal(), 0.0);  // not a number
    EXPECT_FALSE(settings.cssj.isNull());
}

TEST_F(SystemSettingsTest, TimeLimitTakesTheNumericValueOfTheBox) {
    // The number is taken from the front of the text: a leading blank is skipped and whatever
    // follows the number is ignored, so "90分钟" saves 90 and empty text saves 0.
    for (auto [text, minutes] : {std::pair{" 60", 60.0}, std::pair{"90分钟", 90.0},
                                 std::pair{"", 0.0}, std::pair{"1.5", 1.5}}) {
        ASSERT_TRUE(common::SaveSystemSettings(work, {.cssjText = text}, settings));
        EXPECT_EQ(settings.cssj.asReal(), minutes) << text;
    }
}

TEST_F(SystemSettingsTest, ErrorsGoToTheCaller) {
    // Without the table, the load and the save must both report failure through their results.
    ASSERT_TRUE(work.Exec("DROP TABLE system"));
    EXPECT_FALSE(common::LoadSystemSettings(work, settings));
    EXPECT_FALSE(common::SaveSystemSettings(work, {}, settings));
}

}  // namespace
}  // namespace tavlen::common
