#pragma once
// Points the two gateway clients at the main server: ServerSql at the server database,
// ServerWorkSql at the server's copy of the study records.
#include <string>

#include "common/remote_sql/class_sql.h"
#include "common/settings/edition_profile.h"

namespace tavlen::common::remote {

inline constexpr const char* kServerSqlScript = "/lmnet/tvsoftmdb/remotesql1.asp";
inline constexpr const char* kServerWorkSqlScript = "/lmnet/tvsoftmdb/remotemdb1.asp";
inline constexpr const char* kServerWorkMdbFile = "win32xxb.asp";

// ScriptUrl = MainServerUrl + the database gateway; no file name, no password.
void ConfigureServerSql(classSql& serverSql, const EditionProfile& edition);
// ScriptUrl = MainServerUrl + the work-copy gateway; MdbFile "win32xxb.asp";
// DbPassWord = WorkServerPassword (its own setting, never the local database key itself).
void ConfigureServerWorkSql(classSql& serverWorkSql, const EditionProfile& edition);

}  // namespace tavlen::common::remote
