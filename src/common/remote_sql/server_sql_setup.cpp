/*
 * Joins each gateway script's path onto MainServerUrl and loads the result into a client. The join
 * adds no separator: the script constants begin with "/", so MainServerUrl must not end in one.
 */
#include "common/remote_sql/server_sql_setup.h"

namespace tavlen::common::remote {

void ConfigureServerSql(classSql& serverSql, const EditionProfile& edition) {
    serverSql.SetScriptUrl(edition.MainServerUrl + kServerSqlScript);
    serverSql.SetMdbFile("");
    serverSql.SetDbPassWord("");
    serverSql.SetRecordsTofetch(0);
}

void ConfigureServerWorkSql(classSql& serverWorkSql, const EditionProfile& edition) {
    serverWorkSql.SetScriptUrl(edition.MainServerUrl + kServerWorkSqlScript);
    serverWorkSql.SetMdbFile(kServerWorkMdbFile);
    serverWorkSql.SetDbPassWord(edition.WorkServerPassword);
    serverWorkSql.SetRecordsTofetch(0);
}

}  // namespace tavlen::common::remote
