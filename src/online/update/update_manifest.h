#pragma once
// The update manifests: their entries, the maker's signature over the remote one, the paths
// they may name and the files that are due.
#include <optional>
#include <string>
#include <vector>

#include "platform/result.h"

namespace tavlen::online {

// One entry of a manifest's file list; the lists stay aligned by position, so an entry without
// a value has "" in that member.
struct ManifestEntry {
    std::string path;    // relative to the program folder, "\" or "/" separated
    std::string ver;     // version text
    std::string sha256;  // digest of the delivered file (hex); "" when not given
};

// The entries of the manifest text (the children of the root element's third child).
std::vector<ManifestEntry> ManifestEntries(const std::string& xml);

// A manifest: its release version (the attribute "version" of the root element's "info"
// child; "" when it has none) and its entries.
struct Manifest {
    std::string version;
    std::vector<ManifestEntry> entries;
};
Manifest ReadManifest(const std::string& xml);

// The manifest file at xmlPath, whose detached signature (hex text) is the file xmlPath +
// ".sig". A missing, unsigned or wrongly signed manifest, or an empty key, is an error.
Result<Manifest> ReadSignedManifest(const std::string& xmlPath, const std::string& publicKeyHex);

// True when the release version candidate is newer than installed: dot-separated parts compared
// in order, as numbers where both are numbers, else as texts; a missing part counts as 0. An
// empty candidate is never newer; an empty installed version (none recorded) is older than any.
bool IsNewerVersion(const std::string& candidate, const std::string& installed);

// True when path names a file inside appDir: relative, no "." or ".." part, no empty part, and
// no link on the way that leads out of the folder or to nothing.
bool IsSafeManifestPath(const std::string& appDir, const std::string& path);

// The paths of the remote entries that are due, in order: a remote entry is due when the local
// list has no entry of its path, or the first local entry of its path with another version
// comes before the scan ends. Entries with an empty path, or an unsafe one, are skipped.
std::vector<std::string> DueFiles(const std::string& appDir,
                                  const std::vector<ManifestEntry>& remote,
                                  const std::vector<ManifestEntry>& local);

// The digest the entries give for path; nullopt when no entry of that path has one.
std::optional<std::string> DigestOf(const std::vector<ManifestEntry>& entries,
                                    const std::string& path);

}  // namespace tavlen::online
