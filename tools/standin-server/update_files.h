#pragma once
// The maker's update files: the manifest from <seed>/update/update.xml and its signature, made
// with the demo key <seed>/update/demo-update.key unless a signature file stands beside it.
#include "http_listener.h"
#include "script_request.h"

namespace tavlen::standin {

HttpReply UpdateManifest(ScriptContext& context, const HttpRequest& request);
HttpReply UpdateManifestSignature(ScriptContext& context, const HttpRequest& request);

}  // namespace tavlen::standin
