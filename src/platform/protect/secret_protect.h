#pragma once
// Per-user protection of a small secret (the saved login password): AES-256-GCM under a key
// kept in a file that only its owner can read. A protected text is "tvp1:" followed by the
// Base64 of nonce, cipher text and tag; it names no key and holds nothing in the clear.
#include <string>

#include "platform/result.h"

namespace tavlen::platform::protect {

inline constexpr const char* kProtectedMarker = "tvp1:";

// The key file of the current user: $XDG_CONFIG_HOME/tavlen/secret.key, or
// $HOME/.config/tavlen/secret.key.
std::string DefaultKeyFile();

// True when the text carries the protected form's marker.
bool IsProtected(const std::string& text);

class SecretProtector {
  public:
    explicit SecretProtector(std::string keyFile) : keyFile_(std::move(keyFile)) {}

    // The protected form of the secret. The key file (and its folder) is made on first use,
    // readable by the user alone. An error when the key cannot be made or read.
    Result<std::string> Protect(const std::string& secret) const;
    // The secret of a protected text. An error for a text without the marker, a key file that
    // is missing, is not the user's own or can be read by others, and a text that does not
    // open under the key (changed, cut, or made under another key).
    Result<std::string> Unprotect(const std::string& protectedText) const;

    const std::string& keyFile() const { return keyFile_; }

  private:
    std::string keyFile_;
};

}  // namespace tavlen::platform::protect
