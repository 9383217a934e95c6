// The update manifest, its detached signature and the paths and versions it names.
// Input: manifest NUL signature NUL installed version.
#include <filesystem>

#include "fuzz_input.h"
#include "online/update/update_manifest.h"
#include "online/update/updater_files.h"
#include "platform/crypto/digest.h"

namespace {
// A fixed key: the signature check must refuse every other text without fault.
constexpr const char* kKey = "3d4017c3e843895a92b70aa74d1b7ebc9c982ccf2ec4968cc0cd55f12af4660c";
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tavlen;
    const auto parts = fuzz::Parts(fuzz::Text(data, size), 3);
    const online::Manifest manifest = online::ReadManifest(parts[0]);
    (void)platform::crypto::VerifyEd25519(kKey, parts[0], parts[1]);
    (void)online::IsNewerVersion(manifest.version, parts[2]);
    static const std::string dir = std::filesystem::temp_directory_path().string();
    for (const online::ManifestEntry& e : manifest.entries) {
        (void)online::IsSafeManifestPath(dir, e.path);
    }
    (void)online::DigestOf(manifest.entries, online::kUpdaterFile);
    return 0;
}
