// Update signatures: files made by the minisign tool itself (tests/fixtures/minisign: a key
// pair's public half, an artifact and its pre-hashed signature, and a second key; a third key
// signed the same artifact as "devodiz 0.1.9" and in the legacy form).
#include "framework/updater/minisign_verify.hpp"
#include "framework/updater/signed_version.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using devodiz::framework::updater::check_signed_version;
using devodiz::framework::updater::verify_minisign;

std::string fixture(const std::string& name) {
    std::ifstream in(std::string(DEVODIZ_FIXTURES_DIR) + "/minisign/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(Minisign, AcceptsTheToolsSignatureAndRefusesEveryChange) {
    const std::string key = fixture("key.pub");
    const std::string sig = fixture("artifact.bin.minisig");
    const std::string data = fixture("artifact.bin");
    ASSERT_FALSE(key.empty());
    auto ok = verify_minisign(key, sig, data);
    ASSERT_TRUE(ok.has_value()) << ok.error();
    EXPECT_EQ(*ok, "devodiz 0.1.11");

    std::string tampered = data;
    tampered[3] ^= 1;
    EXPECT_EQ(verify_minisign(key, sig, tampered).error(),
              "the signature does not match the download");
    EXPECT_EQ(verify_minisign(fixture("other.pub"), sig, data).error(),
              "the signature was made with another key");

    std::string comment = sig;
    comment.replace(comment.find("devodiz 0.1.11"), 14, "devodiz 9.9.99");
    EXPECT_EQ(verify_minisign(key, comment, data).error(),
              "the trusted comment's signature does not match");
    EXPECT_FALSE(verify_minisign(key, "garbage", data).has_value());
    EXPECT_FALSE(verify_minisign("garbage", sig, data).has_value());
}

TEST(Minisign, RefusesTheLegacyFormEvenWhenItsSignatureHolds) {
    const auto refused = verify_minisign(
        fixture("rollback.pub"), fixture("artifact.bin.legacy.minisig"), fixture("artifact.bin"));
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error(), "the signature is in the legacy form, which is not accepted");
}

TEST(Minisign, TheOfferedVersionAndThisPlatformMustBeTheSignedOnes) {
    // A correctly signed build names its version and platform in the signed comment: an older
    // build offered as newer (a rollback), a build of the same version for another
    // architecture, and a comment without a platform all install nothing.
    auto comment = verify_minisign(fixture("rollback.pub"), fixture("artifact.bin.0.1.9.minisig"),
                                   fixture("artifact.bin"));
    ASSERT_TRUE(comment.has_value()) << comment.error();
    EXPECT_EQ(check_signed_version(*comment, "0.1.9", "linux-x86_64").error(),
              "the update is offered as version 0.1.9 for linux-x86_64 but its signature is for "
              "\"devodiz 0.1.9\"; nothing was installed");
    EXPECT_EQ(
        check_signed_version("devodiz 0.1.11 linux-aarch64", "0.1.11", "linux-x86_64").error(),
        "the update is offered as version 0.1.11 for linux-x86_64 but its signature is for "
        "\"devodiz 0.1.11 linux-aarch64\"; nothing was installed");
    for (const char* other :
         {"devodiz 0.1.9 linux-x86_64", "devodiz 0.1.11", "devodiz 0.1.11 linux-x86_64 ",
          "devodiz  0.1.11 linux-x86_64", "devodiz 0.1.11 linux-x86", "0.1.11 linux-x86_64",
          "devodiz 0.1.11 linux-x86_64\n", "timestamp:1 file:shell devodiz 0.1.11 linux-x86_64",
          "DevodIZ 0.1.11 linux-x86_64", "devodiz linux-x86_64 0.1.11"}) {
        EXPECT_FALSE(check_signed_version(other, "0.1.11", "linux-x86_64").has_value()) << other;
    }
    EXPECT_TRUE(check_signed_version("devodiz 0.1.11 linux-x86_64", "0.1.11", "linux-x86_64"));
    EXPECT_TRUE(check_signed_version("devodiz 0.1.11 linux-aarch64", "0.1.11", "linux-aarch64"));
}

}  // namespace
