/*
 * Enciphers a small secret with AES-256-GCM through OpenSSL and opens it again. Protect makes the
 * key file if there is none, reads it back through ReadKey, and packs nonce, cipher text and tag
 * into one buffer that becomes Base64 behind the marker. Unprotect takes the same layout apart and
 * returns the text once the tag has been verified. The two share the key file, the field sizes and
 * kAad, so a change to one of these makes texts already stored unreadable.
 */
#include "platform/protect/secret_protect.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

namespace tavlen::platform::protect {
namespace {

constexpr std::size_t kKeyBytes = 32;
constexpr std::size_t kNonceBytes = 12;
constexpr std::size_t kTagBytes = 16;
// Authenticated along with the cipher text but not stored in it; Protect and Unprotect must feed
// the same bytes or the tag check fails.
constexpr char kAad[] = "tavlen-secret-v1";

using Key = std::array<unsigned char, kKeyBytes>;
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

std::string Base64(const std::vector<unsigned char>& bytes) {
    // Four characters for each started group of three bytes, plus one for the NUL that
    // EVP_EncodeBlock writes. 28 bytes need 4 * 10 + 1 = 41, and the resize then drops the NUL to
    // leave 40.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(),
                            static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

std::optional<std::vector<unsigned char>> FromBase64(const std::string& text) {
    if (text.empty() || text.size() % 4 != 0) return std::nullopt;
    std::vector<unsigned char> out(text.size() / 4 * 3);
    int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                            static_cast<int>(text.size()));
    if (n < 0) return std::nullopt;
    // EVP_DecodeBlock counts padding as zero bytes, so they are taken off here: 40 characters
    // ending in "==" decode to 30 bytes, of which 28 are real.
    std::size_t pad = 0;
    if (text.back() == '=') ++pad;
    if (text.size() >= 2 && text[text.size() - 2] == '=') ++pad;
    out.resize(static_cast<std::size_t>(n) - pad);
    return out;
}

std::string SysError(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

// Reads the key, refusing a file that is not a plain file of the user's own, readable by
// nobody else, of the key's size.
Result<Key> ReadKey(const std::string& path) {
    // O_NOFOLLOW refuses a symbolic link as the last part of the path. The checks below use fstat
    // on the open descriptor, so they concern the very file that is read.
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return Error{SysError("cannot open the key file")};
    struct stat st {};
    Key key{};
    // Failures are collected here rather than returned at once, so that every path after the open
    // reaches the close.
    std::string problem;
    if (::fstat(fd, &st) != 0) {
        problem = SysError("cannot read the key file");
    } else if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
        problem = "the key file is not the user's own file";
    } else if ((st.st_mode & 077) != 0) {
        problem = "the key file can be read by other users";
    } else if (st.st_size != static_cast<off_t>(kKeyBytes) ||
               ::read(fd, key.data(), kKeyBytes) != static_cast<ssize_t>(kKeyBytes)) {
        problem = "the key file is damaged";
    }
    ::close(fd);
    if (!problem.empty()) return Error{problem};
    return key;
}

// Makes a new key file, readable and writable by the user alone; never replaces one.
Status CreateKey(const std::string& path) {
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // A folder that exists already keeps its permissions; one made here is given to its owner
    // alone.
    if (!folder.empty() && !std::filesystem::exists(folder, ec)) {
        std::filesystem::create_directories(folder, ec);
        if (ec) return Error{"cannot make the key folder: " + ec.message()};
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ec);
    }
    Key key{};
    if (RAND_bytes(key.data(), static_cast<int>(key.size())) != 1) {
        return Error{"no random bytes for the key"};
    }
    // O_EXCL makes the open fail if the file exists, so a key that stored texts depend on is never
    // overwritten.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (errno == EEXIST) return {};  // made meanwhile by another run
        return Error{SysError("cannot make the key file")};
    }
    bool written =
        ::write(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size()) && ::fsync(fd) == 0;
    ::close(fd);
    // A partly written key must not stay: ReadKey would refuse it for its size, and O_EXCL would
    // keep a new one from taking its place.
    if (!written) {
        ::unlink(path.c_str());
        return Error{"cannot write the key file"};
    }
    return {};
}

}  // namespace

std::string DefaultKeyFile() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    // A value that is not an absolute path is passed over in favour of HOME.
    if (xdg != nullptr && xdg[0] == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home != nullptr ? home : "") + "/.config";
    }
    return base + "/tavlen/secret.key";
}

bool IsProtected(const std::string& text) {
    return text.rfind(kProtectedMarker, 0) == 0;
}

Result<std::string> SecretProtector::Protect(const std::string& secret) const {
    std::error_code ec;
    if (!std::filesystem::exists(keyFile_, ec)) {
        if (Status s = CreateKey(keyFile_); !s) return Error{s.error()};
    }
    Result<Key> key = ReadKey(keyFile_);
    if (!key) return Error{key.error()};

    // Layout: nonce, cipher text, tag. GCM cipher text is as long as the secret, so 8 bytes give
    // 12 + 8 + 16 = 36, with the tag starting at offset 20.
    std::vector<unsigned char> out(kNonceBytes + secret.size() + kTagBytes);
    // A fresh nonce for each call: GCM loses its protection if a nonce is used twice under one
    // key. It also makes equal secrets give different texts.
    if (RAND_bytes(out.data(), static_cast<int>(kNonceBytes)) != 1) {
        return Error{"no random bytes for the nonce"};
    }
    CipherCtx ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    int len = 0;
    bool ok = ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key->data(),
                                        out.data()) == 1;
    // With a null output the bytes count as additional data, which has to go in before the secret
    // itself.
    ok = ok &&
         EVP_EncryptUpdate(ctx.get(), nullptr, &len, reinterpret_cast<const unsigned char*>(kAad),
                           static_cast<int>(sizeof(kAad) - 1)) == 1;
    ok = ok && EVP_EncryptUpdate(ctx.get(), out.data() + kNonceBytes, &len,
                                 reinterpret_cast<const unsigned char*>(secret.data()),
                                 static_cast<int>(secret.size())) == 1;
    ok = ok && EVP_EncryptFinal_ex(ctx.get(), out.data() + kNonceBytes + len, &len) == 1;
    // The tag exists only after EVP_EncryptFinal_ex, so this call must stay last.
    ok = ok && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagBytes),
                                   out.data() + kNonceBytes + secret.size()) == 1;
    if (!ok) return Error{"the secret cannot be enciphered"};
    return std::string(kProtectedMarker) + Base64(out);
}

Result<std::string> SecretProtector::Unprotect(const std::string& protectedText) const {
    if (!IsProtected(protectedText)) return Error{"the text is not in the protected form"};
    auto bytes = FromBase64(protectedText.substr(std::strlen(kProtectedMarker)));
    // 28 bytes, nonce and tag around an empty secret, is the least that can be valid; the check
    // also keeps the subtraction for n from wrapping.
    if (!bytes || bytes->size() < kNonceBytes + kTagBytes) {
        return Error{"the protected text is damaged"};
    }
    // No key is made here, since a new one could not open an existing text.
    Result<Key> key = ReadKey(keyFile_);
    if (!key) return Error{key.error()};

    const std::size_t n = bytes->size() - kNonceBytes - kTagBytes;
    std::string plain(n, '\0');
    std::vector<unsigned char> tag(bytes->end() - kTagBytes, bytes->end());
    CipherCtx ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    int len = 0;
    bool ok = ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key->data(),
                                        bytes->data()) == 1;
    ok = ok &&
         EVP_DecryptUpdate(ctx.get(), nullptr, &len, reinterpret_cast<const unsigned char*>(kAad),
                           static_cast<int>(sizeof(kAad) - 1)) == 1;
    ok = ok && EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(plain.data()), &len,
                                 bytes->data() + kNonceBytes, static_cast<int>(n)) == 1;
    // The expected tag must be set before EVP_DecryptFinal_ex, which does the comparison. Until
    // that succeeds, plain holds unverified bytes and must not be returned.
    ok = ok && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagBytes),
                                   tag.data()) == 1;
    ok = ok && EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(plain.data()) + len,
                                   &len) == 1;
    if (!ok) return Error{"the protected text does not open under this user's key"};
    return plain;
}

}  // namespace tavlen::platform::protect
