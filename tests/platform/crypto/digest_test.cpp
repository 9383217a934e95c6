/*
 * Checks the hashing, hex and Ed25519 helpers against known SHA-256 results and against each
 * other. The signature test chains them: a new key pair signs a message, and verification must
 * fail once the message, the key or the signature differs.
 */
#include "platform/crypto/digest.h"

#include <gtest/gtest.h>

namespace tavlen::platform::crypto {
namespace {

TEST(Digest, Sha256OfKnownTexts) {
    EXPECT_EQ(Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(Sha256Hex(std::string("a\0b", 3)), Sha256Hex(std::string("a\0b", 3)));
    // The explicit length 3 keeps the NUL in the input; a digest equal to that of "a" would mean
    // hashing stopped there.
    EXPECT_NE(Sha256Hex(std::string("a\0b", 3)), Sha256Hex("a"));
}

TEST(Digest, SameDigestIgnoresLetterCaseOnly) {
    EXPECT_TRUE(SameDigest("abcDEF01", "ABCdef01"));
    EXPECT_FALSE(SameDigest("abcdef01", "abcdef02"));
    EXPECT_FALSE(SameDigest("abcdef01", "abcdef0"));
    EXPECT_FALSE(SameDigest("", "00"));
}

TEST(Digest, HexDecodeRejectsMalformedText) {
    // White space around the digits is tolerated. The literal is split because \xffA would read as
    // one hex escape.
    EXPECT_EQ(HexDecode(" 00ff41\n"), std::string("\0\xff"
                                                  "A",
                                                  3));
    EXPECT_FALSE(HexDecode("abc"));
    EXPECT_FALSE(HexDecode("zz"));
}

TEST(Digest, SignatureChecksTheKeyTheMessageAndTheForm) {
    const auto pair = NewEd25519KeyPair();
    const auto other = NewEd25519KeyPair();
    ASSERT_TRUE(pair && other);
    EXPECT_EQ(Ed25519PublicKeyOf(pair->privateKeyHex), pair->publicKeyHex);
    const auto sig = SignEd25519(pair->privateKeyHex, "manifest bytes");
    ASSERT_TRUE(sig);
    EXPECT_TRUE(VerifyEd25519(pair->publicKeyHex, "manifest bytes", *sig));
    EXPECT_FALSE(VerifyEd25519(pair->publicKeyHex, "manifest bytes!", *sig));
    EXPECT_FALSE(VerifyEd25519(other->publicKeyHex, "manifest bytes", *sig));
    std::string flipped = *sig;
    // Picks a digit that differs from the present one, so the signature really changes but stays
    // well-formed hex.
    flipped[10] = flipped[10] == '0' ? '1' : '0';
    EXPECT_FALSE(VerifyEd25519(pair->publicKeyHex, "manifest bytes", flipped));
    EXPECT_FALSE(VerifyEd25519("", "manifest bytes", *sig));
    EXPECT_FALSE(VerifyEd25519(pair->publicKeyHex, "manifest bytes", ""));
    // Dropping two hex digits leaves 31 bytes, where an Ed25519 public key has 32.
    EXPECT_FALSE(VerifyEd25519(pair->publicKeyHex.substr(2), "manifest bytes", *sig));
}

}  // namespace
}  // namespace tavlen::platform::crypto
