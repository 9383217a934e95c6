/*
 * Wraps OpenSSL's EVP interface for SHA-256 digests and Ed25519 keys and signatures, which callers
 * pass and receive as hex text. Hex input goes through HexDecode and a length check before OpenSSL
 * sees it, and binary results leave through ToHex in lowercase. OpenSSL objects are held by
 * unique_ptr, so the early failure returns free them. Failure is reported as nullopt or false, and
 * by Sha256Hex as an empty string.
 */
#include "platform/crypto/digest.h"

#include <openssl/evp.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <memory>

namespace tavlen::platform::crypto {
namespace {

struct MdCtxFree {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};
struct PkeyFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
using MdCtx = std::unique_ptr<EVP_MD_CTX, MdCtxFree>;

std::string ToHex(const unsigned char* data, unsigned int n) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(n * 2);
    for (unsigned int i = 0; i < n; ++i) {
        // High nibble first, so byte 0x3f becomes "3f".
        out += digits[data[i] >> 4];
        out += digits[data[i] & 0xf];
    }
    return out;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string_view Trimmed(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// Closes the digest: the context takes no more data afterwards unless it is initialised again.
std::optional<std::string> Finish(EVP_MD_CTX* ctx) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> md{};
    unsigned int n = 0;
    if (EVP_DigestFinal_ex(ctx, md.data(), &n) != 1) return std::nullopt;
    return ToHex(md.data(), n);
}

}  // namespace

// A digest has 64 hex characters, so an empty result can only mean failure.
std::string Sha256Hex(std::string_view bytes) {
    MdCtx ctx(EVP_MD_CTX_new());
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1 ||
        EVP_DigestUpdate(ctx.get(), bytes.data(), bytes.size()) != 1) {
        return {};
    }
    return Finish(ctx.get()).value_or("");
}

// Reads from the descriptor's current position to the end in chunks of up to 64 KiB, so memory use
// does not grow with the file. The descriptor stays open.
std::optional<std::string> Sha256HexOfFd(int fd) {
    MdCtx ctx(EVP_MD_CTX_new());
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1) return std::nullopt;
    std::array<char, 65536> buf{};
    for (;;) {
        const ssize_t got = ::read(fd, buf.data(), buf.size());
        // A read interrupted by a signal before any data arrived is repeated, not treated as an
        // error.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return std::nullopt;
        if (got == 0) break;
        if (EVP_DigestUpdate(ctx.get(), buf.data(), static_cast<std::size_t>(got)) != 1) {
            return std::nullopt;
        }
    }
    return Finish(ctx.get());
}

// Ignores the case of A to F. Differences are collected with OR over the whole length instead of
// returning at the first mismatch, so the number of steps does not depend on where the texts
// differ.
bool SameDigest(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    unsigned diff = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return (c >= 'A' && c <= 'F') ? char(c - 'A' + 'a') : c; };
        diff |= static_cast<unsigned>(lower(a[i]) ^ lower(b[i]));
    }
    return diff == 0;
}

// Blanks around the text are dropped before the length is checked; a blank inside it gives
// nullopt. Empty input decodes to an empty string, not nullopt, so callers that need a key check
// the size as well.
std::optional<std::string> HexDecode(std::string_view hex) {
    hex = Trimmed(hex);
    if (hex.size() % 2 != 0) return std::nullopt;
    std::string out;
    out.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int hi = HexValue(hex[i]);
        const int lo = HexValue(hex[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        // Both values are 0 to 15 here: "a7" gives 10 * 16 + 7 = 167.
        out += static_cast<char>(hi * 16 + lo);
    }
    return out;
}

bool VerifyEd25519(std::string_view publicKeyHex, std::string_view message,
                   std::string_view signatureHex) {
    const auto key = HexDecode(publicKeyHex);
    const auto sig = HexDecode(signatureHex);
    // The key length must be settled here, because the call below is told 32 bytes whatever the
    // string holds.
    if (!key || key->size() != 32 || !sig || sig->size() != 64) return false;
    std::unique_ptr<EVP_PKEY, PkeyFree> pkey(EVP_PKEY_new_raw_public_key(
        EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char*>(key->data()), 32));
    MdCtx ctx(EVP_MD_CTX_new());
    // No digest is named: Ed25519 hashes the message itself, and OpenSSL offers it only as a
    // one-shot call over the whole message.
    if (!pkey || !ctx ||
        EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, pkey.get()) != 1) {
        return false;
    }
    // Only 1 means a valid signature. Errors can be negative, so a plain nonzero test would accept
    // them.
    return EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(sig->data()),
                            sig->size(), reinterpret_cast<const unsigned char*>(message.data()),
                            message.size()) == 1;
}

namespace {

// Null for bad hex, a wrong length or a key OpenSSL refuses, so callers need just one check.
std::unique_ptr<EVP_PKEY, PkeyFree> PrivateKey(std::string_view privateKeyHex) {
    const auto raw = HexDecode(privateKeyHex);
    if (!raw || raw->size() != 32) return nullptr;
    return std::unique_ptr<EVP_PKEY, PkeyFree>(EVP_PKEY_new_raw_private_key(
        EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char*>(raw->data()), 32));
}

std::optional<std::string> RawHex(EVP_PKEY* key, bool privateHalf) {
    std::array<unsigned char, 32> raw{};
    std::size_t n = raw.size();
    const int ok = privateHalf ? EVP_PKEY_get_raw_private_key(key, raw.data(), &n)
                               : EVP_PKEY_get_raw_public_key(key, raw.data(), &n);
    // n went in as the buffer's capacity and comes back as the length written.
    if (ok != 1 || n != raw.size()) return std::nullopt;
    return ToHex(raw.data(), static_cast<unsigned int>(n));
}

}  // namespace

std::optional<Ed25519KeyPair> NewEd25519KeyPair() {
    EVP_PKEY* made = nullptr;
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> ctx(
        EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr), EVP_PKEY_CTX_free);
    if (!ctx || EVP_PKEY_keygen_init(ctx.get()) != 1 || EVP_PKEY_keygen(ctx.get(), &made) != 1) {
        return std::nullopt;
    }
    // Takes ownership before anything else can return, so the key is freed on both paths below.
    std::unique_ptr<EVP_PKEY, PkeyFree> key(made);
    auto priv = RawHex(key.get(), true);
    auto pub = RawHex(key.get(), false);
    if (!priv || !pub) return std::nullopt;
    return Ed25519KeyPair{*priv, *pub};
}

std::optional<std::string> Ed25519PublicKeyOf(std::string_view privateKeyHex) {
    auto key = PrivateKey(privateKeyHex);
    if (!key) return std::nullopt;
    // OpenSSL derives the public half from the private one, so the private key alone is enough to
    // store.
    return RawHex(key.get(), false);
}

std::optional<std::string> SignEd25519(std::string_view privateKeyHex, std::string_view message) {
    auto key = PrivateKey(privateKeyHex);
    MdCtx ctx(EVP_MD_CTX_new());
    if (!key || !ctx || EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1) {
        return std::nullopt;
    }
    std::array<unsigned char, 64> sig{};
    std::size_t n = sig.size();
    if (EVP_DigestSign(ctx.get(), sig.data(), &n,
                       reinterpret_cast<const unsigned char*>(message.data()),
                       message.size()) != 1) {
        return std::nullopt;
    }
    // The 64 signature bytes become 128 hex digits, the form VerifyEd25519 takes.
    return ToHex(sig.data(), static_cast<unsigned int>(n));
}

}  // namespace tavlen::platform::crypto
