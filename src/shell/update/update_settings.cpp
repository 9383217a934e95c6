/*
 * Reads tvupdate.ini and derives the manifest's address and its name on disk from it. The update
 * window uses these to download and store the manifest; SwapInDeliveredUpdater works out the same
 * path again from the settings to find that file later.
 */
#include "shell/update/update_settings.h"

#include "common/settings/ini_file.h"
#include "online/update/update_manifest.h"
#include "online/update/updater_files.h"
#include "platform/net/http_client.h"

namespace tavlen::shell {
namespace {

// Letters, digits, ".", "_" and "-" only, so a separator or a non-ASCII byte fails, as do the two
// directory names.
bool PlainFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                        (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

}  // namespace

UpdateSettings ReadUpdateSettings(const std::string& appPath) {
    const std::string file = appPath + "/tvupdate.ini";
    UpdateSettings s;
    s.ycgxxmlfileadd = common::IniRead(file, "set", "ycgxxmlfileadd");
    s.bdxmlfile = common::IniRead(file, "set", "bdxmlfile");
    s.bdgxxmlfile = common::IniRead(file, "set", "bdgxxmlfile");
    s.ycgxpath = common::IniRead(file, "set", "ycgxpath");
    s.runfile = common::IniRead(file, "set", "runfile");
    return s;
}

std::string RemoteManifestUrl(const UpdateSettings& settings, const std::string& serverUrl) {
    const std::string& address = settings.ycgxxmlfileadd;
    if (address.empty() || platform::net::IsHttpUrl(address) ||
        address.find(':') != std::string::npos) {
        return address;
    }
    std::string base = serverUrl;
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + "/" + (address.front() == '/' ? address.substr(1) : address);
}

std::string ManifestFileName(const std::string& url) {
    std::string name = url.substr(0, url.find_first_of("?#"));
    const auto slash = name.rfind('/');
    if (slash != std::string::npos) name = name.substr(slash + 1);
    return PlainFileName(name) ? name : "remote-manifest.xml";
}

std::string DownloadFolder(const std::string& appPath) {
    return appPath + "/download";
}

Status SwapInDeliveredUpdater(const std::string& appPath, const std::string& publicKeyHex) {
    const UpdateSettings s = ReadUpdateSettings(appPath);
    // The raw setting is enough here: "up/list.xml" and the full URL built from it end in the same
    // segment, so both give the name Form_Load used.
    const std::string candidates[] = {
        DownloadFolder(appPath) + "/" + ManifestFileName(s.ycgxxmlfileadd),
        s.bdxmlfile.empty() ? std::string() : appPath + "/" + s.bdxmlfile};
    std::string digest;
    for (const std::string& manifest : candidates) {
        if (manifest.empty()) continue;
        const auto signedManifest = online::ReadSignedManifest(manifest, publicKeyHex);
        // A manifest that is unreadable, wrongly signed or without an entry for the new updater is
        // passed over; the first digest found wins.
        if (!signedManifest) continue;
        if (auto d = online::DigestOf(signedManifest->entries, online::kNewUpdaterFile)) {
            digest = *d;
            break;
        }
    }
    return online::SwapInNewUpdater(appPath, digest);
}

}  // namespace tavlen::shell
