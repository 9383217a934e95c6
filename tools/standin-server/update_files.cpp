/*
 * Serves the update manifest and its signature from the "update" folder under the seed folder. The
 * files are read anew for each request, so a changed one counts from the next request on.
 */
#include "update_files.h"

#include "common/util/file_text.h"
#include "platform/crypto/digest.h"

namespace tavlen::standin {
namespace {

std::string UpdateFile(const ScriptContext& context, const std::string& name) {
    return context.seedDir + "/update/" + name;
}

HttpReply NotFound() {
    return HttpReply{404, "text/plain", "not found", false};
}

}  // namespace

HttpReply UpdateManifest(ScriptContext& context, const HttpRequest&) {
    const auto xml = common::ReadFileBytes(UpdateFile(context, "update.xml"));
    if (!xml) return NotFound();
    return HttpReply{200, "text/xml", *xml, false};
}

HttpReply UpdateManifestSignature(ScriptContext& context, const HttpRequest&) {
    // A stored signature wins over signing here, so it has to be replaced together with
    // update.xml.
    if (const auto sig = common::ReadFileBytes(UpdateFile(context, "update.xml.sig"))) {
        return HttpReply{200, "text/plain", *sig, false};
    }
    const auto xml = common::ReadFileBytes(UpdateFile(context, "update.xml"));
    const auto key = common::ReadFileBytes(UpdateFile(context, "demo-update.key"));
    if (!xml || !key) return NotFound();
    // Signs the file's bytes exactly as UpdateManifest sends them; altering them in either place
    // would make the signature fail.
    const auto sig = platform::crypto::SignEd25519(*key, *xml);
    if (!sig) return NotFound();
    return HttpReply{200, "text/plain", *sig, false};
}

}  // namespace tavlen::standin
