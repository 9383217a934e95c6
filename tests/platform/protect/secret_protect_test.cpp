/*
 * Checks that secrets are sealed into marked text with a key kept in a file, and that they open
 * again only with that unchanged text and key. The first Protect() creates the key file, along
 * with missing directories; both calls later depend on the file being there and readable by its
 * owner alone.
 */
#include "platform/protect/secret_protect.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "support/temp_dir.h"

namespace tavlen::platform::protect {
namespace {

namespace fs = std::filesystem;

TEST(SecretProtect, RoundTripsWithAFreshNonceAndAKeyOnlyTheUserReads) {
    testing::TempDir dir;
    // Neither directory exists yet, so Protect() has to make them, and the permission checks below
    // show that it makes them private.
    SecretProtector p(dir.file("cfg/tavlen/secret.key"));
    Result<std::string> a = p.Protect("密码 pass'word");
    Result<std::string> b = p.Protect("密码 pass'word");
    ASSERT_TRUE(a.ok()) << a.error();
    ASSERT_TRUE(b.ok());
    EXPECT_TRUE(IsProtected(*a));
    EXPECT_NE(*a, *b);  // a new nonce each time
    EXPECT_EQ(a->find("pass"), std::string::npos);
    EXPECT_EQ(p.Unprotect(*a).value(), "密码 pass'word");
    EXPECT_EQ(p.Unprotect(*b).value(), "密码 pass'word");

    EXPECT_EQ(fs::status(p.keyFile()).permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(fs::status(dir.file("cfg/tavlen")).permissions(), fs::perms::owner_all);
}

TEST(SecretProtect, RefusesChangedTextsOtherKeysAndKeysOthersCanRead) {
    testing::TempDir dir;
    SecretProtector p(dir.file("secret.key"));
    const std::string sealed = p.Protect("tv2012").value();

    std::string changed = sealed;
    // Counts from the end of the marker, so the change hits the sealed data and not the prefix
    // that identifies the form.
    const std::size_t at = std::string(kProtectedMarker).size() + 20;  // inside the cipher text
    changed[at] = changed[at] == 'A' ? 'B' : 'A';
    EXPECT_FALSE(p.Unprotect(changed).ok());
    EXPECT_FALSE(p.Unprotect(sealed.substr(0, sealed.size() - 4)).ok());
    EXPECT_FALSE(p.Unprotect("tv2012").ok());  // not the protected form
    EXPECT_FALSE(p.Unprotect(kProtectedMarker).ok());

    SecretProtector other(dir.file("other.key"));
    // Sealing something first creates the second key file. Without it the next check could fail
    // for want of a key and would say nothing about a wrong one.
    ASSERT_TRUE(other.Protect("x").ok());
    EXPECT_FALSE(other.Unprotect(sealed).ok());

    ::chmod(p.keyFile().c_str(), 0644);
    // The key's bytes are unchanged; being readable by others is enough to refuse it, for opening
    // and for sealing alike.
    Result<std::string> open = p.Unprotect(sealed);
    ASSERT_FALSE(open.ok());
    EXPECT_NE(open.error().find("other users"), std::string::npos);
    EXPECT_FALSE(p.Protect("x").ok());
}

TEST(SecretProtect, MissingKeyOpensNothingAndDefaultKeyIsPerUser) {
    testing::TempDir dir;
    SecretProtector p(dir.file("secret.key"));
    const std::string sealed = p.Protect("tv2012").value();
    fs::remove(p.keyFile());
    // A lost key cannot be replaced: a newly made one would not open what the old one sealed.
    EXPECT_FALSE(p.Unprotect(sealed).ok());

    ::setenv("XDG_CONFIG_HOME", "/home/someone/.cfg", 1);
    // XDG_CONFIG_HOME takes precedence; once it is unset, the path falls back to .config under
    // HOME.
    EXPECT_EQ(DefaultKeyFile(), "/home/someone/.cfg/tavlen/secret.key");
    ::unsetenv("XDG_CONFIG_HOME");
    ::setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(DefaultKeyFile(), "/home/someone/.config/tavlen/secret.key");
}

}  // namespace
}  // namespace tavlen::platform::protect
