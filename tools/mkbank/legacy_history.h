#pragma once
// A history file of an older release (dll/win32xx.dat) for the demo: one recent paper of the
// bank's first questions with answers, marks and notes, their star flags and the paper itself.
#include "platform/db/database.h"
#include "platform/result.h"

namespace tavlen::mkbank {

// Fills an empty history file (legacy tables made) from the bank's first five questions.
Status WriteLegacyHistory(platform::db::Database& legacy, platform::db::Database& bank);

}  // namespace tavlen::mkbank
