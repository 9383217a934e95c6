#pragma once
// The test options of the one-row table `system` of the work file. With several rows, reading
// takes the last row (in table order) and writing writes every row.
#include <string>

#include "platform/db/database.h"
#include "platform/db/value.h"
#include "platform/result.h"

namespace tavlen::common {

// Copies of the columns as read; they start NULL (never read) and keep their values when the
// table is empty.
struct SystemSettings {
    platform::db::Value login;  // sign in automatically
    platform::db::Value zdtt;   // read, used by nothing
    platform::db::Value ttsj;   // read, used by nothing
    platform::db::Value zdda;   // show the answer automatically during a test
    platform::db::Value sdda;   // show the answer on request during a test
    platform::db::Value qpcs;   // read, used by nothing
    platform::db::Value cssj;   // time limit of a test in minutes
    platform::db::Value zkz;    // show the admission-ticket input screen
    std::string kskm;
};

// The five controls of the settings panel that are saved.
struct SystemControls {
    int login = 0;         // "是否自动登录系统" (0 or 1)
    int zdda = 0;          // "测试时自动显示答案"
    int sdda = 0;          // "测试时手动显示答案"
    std::string cssjText;  // the time-limit box; its numeric value is stored
    int zkz = 0;           // "显示输入准考证界面"
};

// Reads `system` into settings; an empty table leaves them as they were.
Status LoadSystemSettings(platform::db::Database& work, SystemSettings& settings);

// Writes the controls into every row of `system` (adding one row when it has none), then reads
// the table back into settings.
Status SaveSystemSettings(platform::db::Database& work, const SystemControls& controls,
                          SystemSettings& settings);

}  // namespace tavlen::common
