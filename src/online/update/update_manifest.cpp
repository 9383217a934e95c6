/*
 * Decides which delivered files an update needs and whether its manifest may be believed.
 * ReadSignedManifest checks the signature and only then lets ReadManifest parse the text into a
 * version and entries. The other functions work on that result: IsNewerVersion compares releases,
 * DueFiles compares remote with local entries and filters them through IsSafeManifestPath, and
 * DigestOf supplies the digest to check a file with.
 */
#include "online/update/update_manifest.h"

#include <algorithm>
#include <filesystem>
#include <pugixml.hpp>

#include "common/util/file_text.h"
#include "common/util/numeric_value.h"
#include "common/util/xml_attribute_list.h"
#include "platform/crypto/digest.h"
#include "platform/text/split_text.h"

namespace tavlen::online {
namespace {

// Counted from 0, so this is the root element's third child.
constexpr int kFileListIndex = 2;
namespace fs = std::filesystem;

std::string WithSlashes(std::string path) {
    for (char& c : path) {
        if (c == '\\') c = '/';
    }
    return path;
}

// Compares whole path components, not characters: "/app2/x" is not inside "/app", though its text
// begins the same. The folder itself counts as inside.
bool Inside(const fs::path& folder, const fs::path& p) {
    auto f = folder.begin();
    auto q = p.begin();
    for (; f != folder.end(); ++f, ++q) {
        if (q == p.end() || *f != *q) return false;
    }
    return true;
}

}  // namespace

std::vector<ManifestEntry> ManifestEntries(const std::string& xml) {
    using common::ReadXmlAttributeListFromText;
    const auto paths = ReadXmlAttributeListFromText(xml, kFileListIndex, "path");
    const auto vers = ReadXmlAttributeListFromText(xml, kFileListIndex, "ver");
    const auto digests = ReadXmlAttributeListFromText(xml, kFileListIndex, "sha256");
    // The path list sets the number of entries; a shorter version or digest list leaves "" in the
    // remaining ones.
    std::vector<ManifestEntry> entries(paths.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        entries[i].path = paths[i];
        if (i < vers.size()) entries[i].ver = vers[i];
        if (i < digests.size()) entries[i].sha256 = digests[i];
    }
    return entries;
}

Manifest ReadManifest(const std::string& xml) {
    Manifest m;
    pugi::xml_document doc;
    if (doc.load_buffer(xml.data(), xml.size())) {
        // pugixml gives empty handles for missing nodes, so a manifest without "info" or "version"
        // ends with "" here and needs no check of its own.
        m.version = doc.document_element().child("info").attribute("version").value();
    }
    m.entries = ManifestEntries(xml);
    return m;
}

Result<Manifest> ReadSignedManifest(const std::string& xmlPath, const std::string& publicKeyHex) {
    if (publicKeyHex.empty()) return Error{"no key to check update manifests with"};
    const auto xml = common::ReadFileBytes(xmlPath);
    if (!xml) return Error{xml.error()};
    const auto sig = common::ReadFileBytes(xmlPath + ".sig");
    if (!sig) return Error{"the update manifest is not signed"};
    // The signature covers the exact bytes of the file, and the same buffer is parsed below.
    // Reading the file again after the check could give other content.
    if (!platform::crypto::VerifyEd25519(publicKeyHex, *xml, *sig)) {
        return Error{"the update manifest's signature is wrong"};
    }
    return ReadManifest(*xml);
}

bool IsNewerVersion(const std::string& candidate, const std::string& installed) {
    if (candidate.empty()) return false;
    if (installed.empty()) return true;
    const std::vector<std::string> a = platform::text::SplitText(candidate, '.');
    const std::vector<std::string> b = platform::text::SplitText(installed, '.');
    // The longer version sets the number of rounds. "1.10" beats "1.9" because 10 > 9 as numbers,
    // while "1.2" and "1.2.0" tie in every part and give false.
    for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        const std::string x = i < a.size() ? a[i] : "0";
        const std::string y = i < b.size() ? b[i] : "0";
        const auto nx = common::WholeNumberText(x);
        const auto ny = common::WholeNumberText(y);
        if (nx && ny) {
            if (*nx != *ny) return *nx > *ny;
        } else if (x != y) {
            return x > y;
        }
    }
    return false;
}

bool IsSafeManifestPath(const std::string& appDir, const std::string& path) {
    const std::string p = WithSlashes(path);
    // Runs after the backslashes are turned, so a leading "\" is refused like "/". The colon test
    // catches drive letters such as "C:".
    if (p.empty() || p.front() == '/' || (p.size() > 1 && p[1] == ':')) return false;
    const fs::path rel(p);
    for (const auto& part : rel) {
        if (part.empty() || part == "." || part == "..") return false;
    }
    // Iterating an fs::path merges repeated separators, so "a//b" shows no empty part above and
    // has to be found in the text.
    if (p.back() == '/' || p.find("//") != std::string::npos) return false;
    std::error_code ec;
    // The resolved path below has its links followed, so the root must be too; otherwise a folder
    // reached through a link would not match its own files.
    const fs::path root = fs::canonical(appDir, ec);
    if (ec) return false;
    // A link on the way whose target does not exist could be pointed anywhere later.
    fs::path walked = root;
    for (const auto& part : rel) {
        walked /= part;
        const fs::file_status own = fs::symlink_status(walked, ec);
        // From the first part that does not exist, nothing further can be a link, so new files in
        // new folders pass this loop.
        if (ec || !fs::exists(own)) break;
        if (fs::is_symlink(own) && !fs::exists(walked, ec)) return false;
    }
    const fs::path resolved = fs::weakly_canonical(root / rel, ec);
    // Inside also accepts the folder itself, for instance through a link back to it, so that case
    // is excluded separately.
    return !ec && Inside(root, resolved) && resolved != root;
}

std::vector<std::string> DueFiles(const std::string& appDir,
                                  const std::vector<ManifestEntry>& remote,
                                  const std::vector<ManifestEntry>& local) {
    std::vector<std::string> due;
    for (const ManifestEntry& r : remote) {
        if (r.path.empty() || !IsSafeManifestPath(appDir, r.path)) continue;
        bool listed = false;
        bool changed = false;
        // The scan goes on past an entry of equal version: with local versions 1 and 2 for a path
        // and remote version 2, the file is due. Any difference counts, so a lower remote version
        // is due as well.
        for (const ManifestEntry& l : local) {
            if (l.path != r.path) continue;
            listed = true;
            if (l.ver != r.ver) {
                changed = true;
                break;
            }
        }
        if (changed || !listed) due.push_back(r.path);
    }
    return due;
}

std::optional<std::string> DigestOf(const std::vector<ManifestEntry>& entries,
                                    const std::string& path) {
    for (const ManifestEntry& e : entries) {
        // Both sides get "/" separators, so "bin/a" finds an entry written "bin\a". An entry
        // without a digest is passed over in favour of a later one that has it.
        if (WithSlashes(e.path) == WithSlashes(path) && !e.sha256.empty()) return e.sha256;
    }
    return std::nullopt;
}

}  // namespace tavlen::online
