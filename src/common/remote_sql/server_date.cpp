#include "common/remote_sql/server_date.h"

#include "common/remote_sql/remote_statements.h"

namespace tavlen::modpublic {

std::string GetServerDate(classSql& serverSql) {
    return remote::ReadServerDate(serverSql).value_or("");
}

}  // namespace tavlen::modpublic
