#pragma once
// frmupdate without Qt: downloads the signed remote manifest, compares it with the local one
// and, when files are due, starts the checked external updater and ends the program.
#include <memory>
#include <string>
#include <vector>

#include "online/update/update_manifest.h"
#include "online/update/updater_files.h"
#include "platform/log/log.h"
#include "platform/net/http_client.h"
#include "platform/ui/app_control.h"
#include "platform/ui/clock.h"
#include "platform/ui/event_pump.h"

namespace tavlen::shell {

// What the window shows.
struct UpdateWindowState {
    std::string Label2 = "正在搜索更新......";  // status
    std::string Label1;                         // download progress text
    int ProgressMax = 0;
    int ProgressValue = 0;
    std::vector<std::string> List1;  // the due files
    bool Command1Enabled = false;    // "开始更新"
    bool unloaded = false;           // the window has closed itself
};

struct UpdateWindowParts {
    std::string appPath;
    std::string publicKeyHex;  // the edition's update key
    std::string serverUrl;     // the edition's MainServerUrl: the base of a relative manifest
    const platform::ui::Clock& clock;
    platform::ui::EventPump& pump;
    platform::ui::AppControl& app;
    online::UpdaterHandOver& handOver;
    platform::log::Log& log;  // refused manifests and updaters
};

class UpdateWindow {
  public:
    // The manifest and its signature are each capped at this size.
    static constexpr std::size_t kMaxManifestBytes = 1024 * 1024;

    explicit UpdateWindow(UpdateWindowParts parts);
    ~UpdateWindow();

    // Reads tvupdate.ini, makes the download folder and starts the manifest's download.
    void Form_Load();
    // Picks up a finished download: an error unloads the window; a reply is kept in download/.
    void Inet1_StateChanged();
    // Every second: once the manifest is in, compares and decides (once).
    void Timer1_Timer();

    const UpdateWindowState& state() const { return state_; }
    bool Decided() const { return decided_; }

  private:
    void Decide();
    // The installed updater, checked against the digest the remote manifest gives for it, else
    // against the digest of the signed local manifest at localPath it was installed with.
    Result<online::VerifiedFile> OpenCheckedUpdater(
        const std::vector<online::ManifestEntry>& remoteEntries,
        const std::string& localPath) const;

    UpdateWindowParts parts_;
    UpdateWindowState state_;
    std::string manifestPath_;
    std::unique_ptr<platform::net::AsyncGet> manifestGet_;
    std::unique_ptr<platform::net::AsyncGet> signatureGet_;
    bool downloaded_ = false;
    bool decided_ = false;
};

}  // namespace tavlen::shell
