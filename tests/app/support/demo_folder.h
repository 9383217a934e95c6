#pragma once
// A copy of the built demo program folder for window tests, and the main window's surroundings
// that record what the window asks of them.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/main_window/main_window_assembly.h"
#include "app/root/app_root.h"
#include "platform/ui/prompt.h"
#include "support/standin.h"
#include "support/temp_dir.h"

namespace tavlen::testing {

class RecordingSurroundings : public app::MainWindowSurroundings {
  public:
    app::AppRoot* root = nullptr;
    std::vector<std::string> calls;
    bool ReopenDatabases() override {
        calls.push_back("reopen");
        return root->ReopenDatabases();
    }
    std::string LoginCaption() const override { return "登录"; }
    void ShowLoginStatus(const std::string&) override { calls.push_back("status"); }
    void HideLoginWindow() override { calls.push_back("hide login"); }
    void UnloadOthersAndClose() override { calls.push_back("unload"); }
};

// A copy of the built demo program folder whose edition settings name the stand-in server.
inline std::string CopyDemoFolder(const TempDir& dir, const std::string& serverUrl) {
    namespace fs = std::filesystem;
    const fs::path from = fs::path(TAVLEN_BINARY_DIR) / "tavlen";
    const fs::path to = dir.path() / "tavlen";
    fs::create_directories(to);
    for (const char* part : {"dll", "help", "skin", "xhqset.ini"})
        fs::copy(from / part, to / part, fs::copy_options::recursive);
    std::ifstream in(from / "edition.ini", std::ios::binary);
    std::ofstream out(to / "edition.ini", std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("MainServerUrl=", 0) == 0) line = "MainServerUrl=" + serverUrl + "\r";
        if (line.rfind("BackupServerUrl=", 0) == 0) line = "BackupServerUrl=" + serverUrl + "/\r";
        out << line << '\n';
    }
    return to.string();
}

// The program opened on a demo folder as the login leaves it: the stand-in's clock set and read,
// the demo card signed in; nullptr when any of that failed.
inline std::unique_ptr<app::AppRoot> OpenDemoRoot(StandinServer& server, const std::string& appPath,
                                                  ui::Prompt& prompt,
                                                  RecordingSurroundings& surroundings) {
    if (!server.SetClock("2026-03-01 09:00:00").ok()) return nullptr;
    auto root = app::AppRoot::Open(appPath, prompt, {appPath + "/keys/secret.key"});
    if (!root || !root->core().serverClock().ReadNow().ok()) return nullptr;
    surroundings.root = root.get();
    root->core().session().cardNumber = "demo01";
    return root;
}

}  // namespace tavlen::testing
