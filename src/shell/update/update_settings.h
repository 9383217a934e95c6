#pragma once
// The update settings file tvupdate.ini ([set]) and where the downloaded manifest is kept.
#include <string>

#include "platform/result.h"

namespace tavlen::shell {

struct UpdateSettings {
    std::string ycgxxmlfileadd;  // URL of the remote manifest
    std::string bdxmlfile;       // the local manifest's file name in the program folder
    std::string bdgxxmlfile;     // read, not used by the check
    std::string ycgxpath;        // read, not used by the check
    std::string runfile;         // read, never run
};

UpdateSettings ReadUpdateSettings(const std::string& appPath);

// The remote manifest's address: ycgxxmlfileadd as it stands when it is an http(s) URL, else
// taken as a path on the edition's server (serverUrl, MainServerUrl), so that the settings
// follow the server wherever the edition points.
std::string RemoteManifestUrl(const UpdateSettings& settings, const std::string& serverUrl);

// The name the remote manifest is saved under in download/: the URL's last "/" segment (query
// and fragment dropped) when it is a plain file name, else a fixed name.
std::string ManifestFileName(const std::string& url);

// <appPath>/download
std::string DownloadFolder(const std::string& appPath);

// Replaces tvupdate.exe by a delivered tvupdate2.exe when the signed manifests (the downloaded
// remote one, else the local one) give its digest and it matches; see SwapInNewUpdater.
Status SwapInDeliveredUpdater(const std::string& appPath, const std::string& publicKeyHex);

}  // namespace tavlen::shell
