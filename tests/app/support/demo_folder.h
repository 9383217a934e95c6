#pragma once
// Writes the edition settings `from` to `to` with both server addresses set to serverUrl.
inline void PointEditionAt(const std::filesystem::path& from, const std::filesystem::path& to,
                           const std::string& serverUrl) {
    std::ifstream in(from, std::ios::binary);
    std::string line;
    std::string text;
    while (std::getline(in, line)) {
        const std::string end = line.ends_with('\r') ? "\r\n" : "\n";
        if (line.rfind("MainServerUrl=", 0) == 0) line = "MainServerUrl=" + serverUrl;
        if (line.rfind("BackupServerUrl=", 0) == 0) line = "BackupServerUrl=" + serverUrl + "/";
        text += line + end;
    }
    in.close();
    std::ofstream(to, std::ios::binary | std::ios::trunc) << text;
}

// A copy of the demo program folder as shipped for window tests, and the main window's surroundings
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

// A copy of the demo program folder as shipped (build/shipped/, never the folder the program
// runs in, which holds a user's settings and answers) whose edition settings name the stand-in.
inline std::string CopyDemoFolder(const TempDir& dir, const std::string& serverUrl) {
    namespace fs = std::filesystem;
    const fs::path from = fs::path(TAVLEN_BINARY_DIR) / "shipped";
    const fs::path to = dir.path() / "tavlen";
    fs::create_directories(to);
    for (const char* part : {"dll", "help", "skin", "xhqset.ini"})
        fs::copy(from / part, to / part, fs::copy_options::recursive);
    PointEditionAt(from / "edition.ini", to / "edition.ini", serverUrl);
    return to.string();
}

// The program opened on a demo folder as the login leaves it: the stand-in's clock set and read,
// the demo card signed in; nullptr when any of that failed.
inline std::unique_ptr<app::AppRoot> OpenDemoRoot(StandinServer& server, const std::string& appPath,
                                                  platform::ui::Prompt& prompt,
                                                  RecordingSurroundings& surroundings) {
    if (!server.SetClock("2026-03-01 09:00:00").ok()) return nullptr;
    app::AppRootOptions options;
    options.keyFile = appPath + "/keys/secret.key";
    auto root = app::AppRoot::Open(appPath, prompt, options);
    if (!root || !root->core().serverClock().ReadNow().ok()) return nullptr;
    surroundings.root = root.get();
    root->core().session().cardNumber = "demo01";
    return root;
}

}  // namespace tavlen::testing
