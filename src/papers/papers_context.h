#pragma once
// The run-wide services that the papers code works with, passed by reference.
#include <string>

#include "common/database/databases.h"
#include "common/remote_sql/class_sql.h"
#include "common/remote_sql/server_clock.h"
#include "papers/random_source.h"
#include "papers/test_session.h"
#include "papers/test_views.h"
#include "platform/log/log.h"
#include "platform/ui/clock.h"
#include "platform/ui/prompt.h"

namespace tavlen::papers {

struct PapersContext {
    common::Databases& dbs;            // the local database files
    TestSession& session;              // the current paper and the running test
    common::classSql& serverSql;       // ServerSql: the server database
    common::ServerClock& serverClock;  // the server's time, answered without a request
    const platform::ui::Clock& clock;  // the local clock
    platform::ui::Prompt& prompt;      // message boxes
    platform::log::Log& log;           // technical detail of failures
    RandomSource& random;              // the run's random source
    std::string appPath;               // the program folder (xhqset.ini, skin/, help/)
    TestViews views{};                 // the calls up into pages and windows

    platform::db::Database& work() { return dbs.work; }
    platform::db::Database& bank() { return dbs.bank; }
    // <program folder>/xhqset.ini
    std::string IniPath() const { return appPath + "/xhqset.ini"; }
};

}  // namespace tavlen::papers
