// Update signatures: files made by the minisign tool itself (tests/fixtures/minisign: a key
// pair's public half, an artifact and its pre-hashed signature, and a second key).
#include "framework/updater/minisign_verify.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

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

}  // namespace
