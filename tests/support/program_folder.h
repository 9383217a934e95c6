#pragma once
// A complete temporary program folder: edition.ini (test values), the shipped xhqset.ini, and
// dll/ with the work, bank and information databases made from the schema, keyed with the
// edition's passwords. The bank lists the question kinds but holds no questions; the work file
// holds one `system` row (cssj 120).
#include <string>

#include "common/database/databases.h"
#include "common/settings/edition_profile.h"
#include "platform/db/database.h"
#include "support/temp_dir.h"

namespace tavlen::testing {

class ProgramFolder {
  public:
    // Throws std::runtime_error when the folder cannot be laid out.
    ProgramFolder();

    const std::string& appPath() const { return appPath_; }
    const common::EditionProfile& edition() const { return edition_; }
    // <appPath>/<relative>
    std::string path(const std::string& relative) const { return appPath_ + "/" + relative; }
    std::string iniPath() const { return path("xhqset.ini"); }

    // The databases as the program opens them (txsetb created and seeded); throws when the
    // opening fails.
    common::Databases OpenDatabases() const;

    // Single handles, opened directly with the edition's keys, for setting up a test.
    platform::db::Database OpenWork() const;
    platform::db::Database OpenBank() const;
    platform::db::Database OpenInfo() const;

    // Creates dll/win32xx.dat (the legacy history, keyed like the bank).
    void CreateLegacy() const;

  private:
    TempDir dir_;
    std::string appPath_;
    common::EditionProfile edition_;
};

}  // namespace tavlen::testing
