#pragma once
// The core as the program builds it (CoreRoot), over headless page browsers and a test's
// folder and fakes, with the windows still to be built as recording fakes.
#include "common/database/databases.h"
#include "papers/random_source.h"
#include "platform/log/log.h"
#include "platform/net/http_client.h"
#include "shell/core_root.h"
#include "support/browser/headless_browser.h"
#include "support/fake_ui.h"
#include "support/fake_views.h"
#include "support/program_folder.h"

namespace tavlen::testing {

struct HeadlessCore {
    HeadlessCore(const ProgramFolder& folder, common::Databases& dbs, platform::ui::Prompt& prompt,
                 platform::ui::AppControl& appControl, platform::log::Log& log,
                 const platform::ui::Clock& clock, platform::ui::EventPump& pump,
                 papers::RandomSource& random, const platform::net::HttpClient& http)
        : root({.appPath = folder.appPath(),
                .edition = folder.edition(),
                .dbs = dbs,
                .prompt = prompt,
                .appControl = appControl,
                .log = log,
                .clock = clock,
                .pump = pump,
                .random = random,
                .http = http,
                .mainPage = page,
                .scoreHistory = history}) {
        page.SetAppPath(folder.appPath());
        windows.AttachTo(root);
    }

    platform::browser::HeadlessBrowser page;     // frmMain.brw2
    platform::browser::HeadlessBrowser history;  // frmMain.WebBrowser8
    FakeWindows windows;
    shell::CoreRoot root;
};

}  // namespace tavlen::testing
