#pragma once
// The server clock.
#include <string>

#include "common/remote_sql/class_sql.h"

namespace tavlen::modpublic {

// Runs "select getdate()" through ServerSql: the server's date and time as it writes it, or
// "" when the server cannot be read.
std::string GetServerDate(classSql& serverSql);

}  // namespace tavlen::modpublic
