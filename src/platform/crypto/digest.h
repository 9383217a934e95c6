#pragma once
// SHA-256 digests and Ed25519 signature checks (OpenSSL libcrypto).
#include <optional>
#include <string>
#include <string_view>

namespace tavlen::platform::crypto {

// The SHA-256 digest of bytes as 64 lower-case hex digits.
std::string Sha256Hex(std::string_view bytes);

// The SHA-256 digest of everything left to read from the open file descriptor fd; nullopt when
// reading fails.
std::optional<std::string> Sha256HexOfFd(int fd);

// Compares two digest texts without an early exit; letter case of hex digits is ignored.
bool SameDigest(std::string_view a, std::string_view b);

// The bytes written as hex digits (blanks around them are ignored); nullopt for an odd count or
// a character that is not a hex digit.
std::optional<std::string> HexDecode(std::string_view hex);

// True when signatureHex is a valid Ed25519 signature of message by the key publicKeyHex (32
// bytes as hex). An empty or malformed key or signature is false.
bool VerifyEd25519(std::string_view publicKeyHex, std::string_view message,
                   std::string_view signatureHex);

// Signing, for the maker's side (the stand-in server and tests); the program only verifies.
struct Ed25519KeyPair {
    std::string privateKeyHex;  // 32-byte seed
    std::string publicKeyHex;   // 32 bytes
};
std::optional<Ed25519KeyPair> NewEd25519KeyPair();
// The public half of a private key (hex); nullopt for a malformed key.
std::optional<std::string> Ed25519PublicKeyOf(std::string_view privateKeyHex);
// The signature of message (hex); nullopt for a malformed key.
std::optional<std::string> SignEd25519(std::string_view privateKeyHex, std::string_view message);

}  // namespace tavlen::platform::crypto
