/*
 * Fetches the update manifest and its signature, then decides whether to hand over to the external
 * updater. Form_Load starts both downloads; each Timer1_Timer tick polls them through
 * Inet1_StateChanged, which stores the replies and sets downloaded_. Decide then runs once,
 * working from the stored files rather than the replies. It ends by closing the window, by leaving
 * a refusal in Label2, or by starting the updater and ending the program.
 */
#include "shell/update/update_controller.h"

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>

#include "common/util/file_text.h"
#include "common/util/wait_seconds.h"
#include "online/update/update_manifest.h"
#include "shell/update/update_settings.h"

namespace tavlen::shell {
namespace {

constexpr const char* kUpdaterRefused = "更新程序校验失败，未启动更新！";

platform::net::HttpOptions ManifestHttpOptions() {
    platform::net::HttpOptions o;
    o.totalTimeout = std::chrono::seconds(15);
    o.maxBodyBytes = UpdateWindow::kMaxManifestBytes;
    return o;
}

}  // namespace

UpdateWindow::UpdateWindow(UpdateWindowParts parts) : parts_(std::move(parts)) {}

UpdateWindow::~UpdateWindow() = default;

void UpdateWindow::Form_Load() {
    state_.Command1Enabled = false;
    const UpdateSettings settings = ReadUpdateSettings(parts_.appPath);
    const std::string url = RemoteManifestUrl(settings, parts_.serverUrl);
    const std::string folder = DownloadFolder(parts_.appPath);
    ::mkdir(folder.c_str(), 0700);
    // Set before the URL check and used again by Inet1_StateChanged and Decide, so the file
    // written and the file read are the same.
    manifestPath_ = folder + "/" + ManifestFileName(url);
    // Returning here leaves manifestGet_ null. Inet1_StateChanged then does nothing, downloaded_
    // stays false and the window keeps this message.
    if (!platform::net::IsHttpUrl(url)) {
        state_.Label2 = "更新地址无效";
        return;
    }
    manifestGet_ = std::make_unique<platform::net::AsyncGet>(ManifestHttpOptions());
    signatureGet_ = std::make_unique<platform::net::AsyncGet>(ManifestHttpOptions());
    manifestGet_->Start(url);
    signatureGet_->Start(url + ".sig");
}

void UpdateWindow::Inet1_StateChanged() {
    if (downloaded_ || state_.unloaded || !manifestGet_) return;
    const auto manifest = manifestGet_->Poll();
    const auto signature = signatureGet_->Poll();
    // Both outcomes must be known before anything is stored, because the signature's result
    // decides whether the .sig file is written or removed.
    if (!manifest || !signature) return;
    // Only a failed manifest closes the window; a failed signature download is handled below.
    if (!manifest->ok() || manifest->value().status != 200) {
        state_.unloaded = true;
        return;
    }
    const std::string folder = DownloadFolder(parts_.appPath);
    const std::string name = std::filesystem::path(manifestPath_).filename().string();
    const std::string& body = manifest->value().body;
    // The manifest is capped at 1048576 bytes, so the cast to int cannot overflow.
    state_.ProgressMax = static_cast<int>(body.size());
    // A failed write returns with downloaded_ still false, which keeps Decide from reading a file
    // that was not stored.
    if (Status s = online::WriteFileReplacing(folder, name, body); !s) {
        state_.Label2 = s.error();
        return;
    }
    // A manifest without its signature stays unsigned: an old signature must not vouch for it.
    if (signature->ok() && signature->value().status == 200) {
        if (Status s = online::WriteFileReplacing(folder, name + ".sig", signature->value().body);
            !s) {
            state_.Label2 = s.error();
            return;
        }
    } else {
        std::remove((manifestPath_ + ".sig").c_str());
    }
    state_.ProgressValue = state_.ProgressMax;
    state_.Label1 = "正在更新第 1 个文件 ,更新进度： 100.00%";
    downloaded_ = true;
}

void UpdateWindow::Timer1_Timer() {
    Inet1_StateChanged();
    if (!downloaded_ || decided_ || state_.unloaded) return;
    // Set before the call because Decide can wait with the event pump running; a timer tick
    // arriving then must not start a second decision.
    decided_ = true;
    Decide();
}

void UpdateWindow::Decide() {
    // An unsigned or wrongly signed manifest lists nothing; nor does one that is no newer than
    // the installed release (an older signed manifest sent again).
    const auto remote = online::ReadSignedManifest(manifestPath_, parts_.publicKeyHex);
    if (!remote) parts_.log.Write("update manifest refused", remote.error());
    const UpdateSettings settings = ReadUpdateSettings(parts_.appPath);
    const std::string localPath =
        settings.bdxmlfile.empty() ? std::string() : parts_.appPath + "/" + settings.bdxmlfile;
    // Stays default when no local manifest is named or it cannot be read. It is read without a
    // signature check here, for comparison only; OpenCheckedUpdater reads the file again with the
    // check before taking a digest from it.
    online::Manifest local;
    if (!localPath.empty()) {
        if (auto bytes = common::ReadFileBytes(localPath)) local = online::ReadManifest(*bytes);
    }
    // Stays empty when the remote manifest is refused or not newer. Both cases then end like a
    // program that is up to date, and only the log tells them apart.
    std::vector<online::ManifestEntry> remoteEntries;
    if (remote) {
        if (online::IsNewerVersion(remote->version, local.version)) {
            remoteEntries = remote->entries;
        } else {
            parts_.log.Write("update manifest refused",
                             "its release \"" + remote->version +
                                 "\" is not newer than the installed \"" + local.version + "\"");
        }
    }
    state_.ProgressMax = static_cast<int>(remoteEntries.size());
    state_.List1 = online::DueFiles(parts_.appPath, remoteEntries, local.entries);
    state_.ProgressValue = state_.ProgressMax;
    const std::size_t count = state_.List1.size();
    state_.Label2 = "共有 " + std::to_string(count) + " 个文件需要更新!";
    if (count == 0) {
        state_.Label2 = "没有发现更新！当前为最新版本！";
        // Keeps the message on screen for two seconds before unloaded marks the window as closed.
        common::WaitSeconds(2, parts_.clock, parts_.pump);
        state_.unloaded = true;
        return;
    }
    state_.Command1Enabled = true;
    // The check comes before the start, and the opened VerifiedFile itself is what Start receives,
    // not a path.
    auto updater = OpenCheckedUpdater(remoteEntries, localPath);
    if (!updater) {
        parts_.log.Write("updater refused", updater.error());
        state_.Label2 = kUpdaterRefused;
        return;
    }
    // A failed start returns before EndProgram, so the program keeps running with the refusal
    // shown.
    if (Status s = parts_.handOver.Start(*updater, {"--app-dir", parts_.appPath}); !s) {
        parts_.log.Write("updater not started", s.error());
        state_.Label2 = kUpdaterRefused;
        return;
    }
    parts_.app.EndProgram();
}

// Tries the remote digest first and the installed manifest's digest second. The second covers a
// release that lists no updater, or one whose new updater is not yet in the program folder: the
// installed copy can still match the manifest it came with.
Result<online::VerifiedFile> UpdateWindow::OpenCheckedUpdater(
    const std::vector<online::ManifestEntry>& remoteEntries, const std::string& localPath) const {
    const std::string path = parts_.appPath + "/" + online::kUpdaterFile;
    // The digest the new release gives for the updater...
    auto updater = online::VerifiedFile::Open(
        path, online::DigestOf(remoteEntries, online::kUpdaterFile).value_or(""));
    if (updater || localPath.empty()) return updater;
    // ...or, for the updater installed with the current release, the digest of the signed
    // manifest it came with.
    const auto installed = online::ReadSignedManifest(localPath, parts_.publicKeyHex);
    // Joins both reasons, so the log shows why each of the two checks failed.
    if (!installed) return Error{updater.error() + "; installed manifest: " + installed.error()};
    const auto digest = online::DigestOf(installed->entries, online::kUpdaterFile);
    // Without a digest in the installed manifest, the first check's error is the result.
    if (!digest) return updater;
    return online::VerifiedFile::Open(path, *digest);
}

}  // namespace tavlen::shell
