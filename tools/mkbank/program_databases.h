#pragma once
// Lays out the databases of a program folder's dll/ from the plain sources: the bank and the
// information file are made anew each time, the work file only when there is none.
#include <cstdint>
#include <filesystem>
#include <optional>

#include "common/codec/bank_text.h"
#include "common/codec/jmjm.h"
#include "common/settings/edition_profile.h"
#include "mkbank/bank_source.h"
#include "mkbank/info_source.h"
#include "platform/db/database.h"
#include "platform/result.h"

namespace tavlen::mkbank {

struct BuildOptions {
    std::filesystem::path programDir;       // holds edition.ini; dll/ is made below it
    std::filesystem::path sourceDir;        // holds bank/ and info/
    std::optional<std::int64_t> synthetic;  // a generated bank of this many questions instead
    bool legacyHistory = false;  // also make dll/win32xx.dat, an older release's history file
};

struct BuildReport {
    std::int64_t questions = 0;
    std::int64_t subQuestions = 0;
    std::int64_t infoEntries = 0;
    std::int64_t guideEntries = 0;
    bool workCreated = false;
};

// Reads the edition from <programDir>/edition.ini and writes dll/win32tk.dat, dll/win32xg.dat
// and, when absent, dll/win32xxb.dat.
Result<BuildReport> BuildProgramDatabases(const BuildOptions& options);

// The pieces, on open databases (each writes in one transaction).
Status WriteKinds(platform::db::Database& bank, const std::vector<SourceKind>& kinds);
Status WriteQuestions(platform::db::Database& bank, const common::BankTextCodec& codec,
                      const std::vector<SourceQuestion>& questions);
Status WriteInfo(platform::db::Database& info, const common::jmjm& codec, const InfoSource& source);
// Every work table, one options row (cssj 120) and one preview sample row.
Status WriteWork(platform::db::Database& work);

}  // namespace tavlen::mkbank
