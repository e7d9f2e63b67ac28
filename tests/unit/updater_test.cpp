// The self-updater's pure parts: version order, the endpoint's answer, the key in the manifest
// and the replacement of the program's file.
#include "framework/updater/https_download.hpp"
#include "framework/updater/minisign_verify.hpp"
#include "framework/updater/replace_executable.hpp"
#include "framework/updater/semver.hpp"
#include "framework/updater/update_info.hpp"
#include "manifest_data.hpp"
#include "runtime/child_process.hpp"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <csignal>
#include <expected>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace devodiz::framework::updater;

int order(const char* a, const char* b) {
    auto x = parse_semver(a);
    auto y = parse_semver(b);
    EXPECT_TRUE(x && y) << a << " / " << b;
    return x && y ? compare_semver(*x, *y) : 99;
}

TEST(SemVer, OrdersByPrecedence) {
    struct Case {
        const char* a;
        const char* b;
        int expected;
    };
    const Case cases[] = {
        {"0.1.11", "0.1.10", 1},
        {"0.1.10", "0.1.10", 0},
        {"0.1.9", "0.1.10", -1},  // numbers, not text
        {"0.2.0", "0.1.99", 1},
        {"1.0.0", "0.99.99", 1},
        {"1.0.0-alpha", "1.0.0", -1},  // a pre-release before its release
        {"1.0.0-alpha", "1.0.0-alpha.1", -1},
        {"1.0.0-alpha.1", "1.0.0-alpha.beta", -1},
        {"1.0.0-beta.2", "1.0.0-beta.11", -1},
        {"1.0.0-rc.1", "1.0.0", -1},
        {"1.0.0+build.5", "1.0.0", 0},  // build metadata has no say
        {"0.1.11-rc.1", "0.1.10", 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(order(c.a, c.b), c.expected) << c.a << " vs " << c.b;
        EXPECT_EQ(order(c.b, c.a), -c.expected) << c.b << " vs " << c.a;
    }
}

TEST(SemVer, RefusesWhatIsNotAVersion) {
    for (const char* text : {"", "1.2", "1.2.3.4", "01.2.3", "1.2.x", "v1.2.3", "1.2.3-",
                             "1.2.3-01", "1.2.3+", "1..3", "99999999999999999999.0.0"}) {
        auto v = parse_semver(text);
        ASSERT_FALSE(v.has_value()) << text;
        EXPECT_TRUE(
            v.error().starts_with("\"" + std::string(text) + "\" is not a semantic version"))
            << v.error();
    }
}

std::string b64(const std::string& text) {
    static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t i = 0;
    for (; i + 2 < text.size(); i += 3) {
        const unsigned n = (static_cast<unsigned char>(text[i]) << 16) |
                           (static_cast<unsigned char>(text[i + 1]) << 8) |
                           static_cast<unsigned char>(text[i + 2]);
        for (int s = 18; s >= 0; s -= 6) {
            out += digits[(n >> s) & 63];
        }
    }
    if (i < text.size()) {
        unsigned n = static_cast<unsigned char>(text[i]) << 16;
        if (i + 1 < text.size()) {
            n |= static_cast<unsigned char>(text[i + 1]) << 8;
        }
        out += digits[(n >> 18) & 63];
        out += digits[(n >> 12) & 63];
        out += i + 1 < text.size() ? digits[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

TEST(UpdateInfo, ReadsTheOfferForThisPlatformAndNamesWhatIsWrong) {
    const std::string signature = "untrusted comment: x\nRUQ...\ntrusted comment: y\nabc\n";
    nlohmann::json good = {
        {"version", "0.1.11"},
        {"notes", "Fixes"},
        {"pub_date", "2026-12-16T00:00:00Z"},
        {"platforms",
         {{"linux-x86_64",
           {{"url", "https://example.test/shell"}, {"signature", b64(signature)}}}}}};
    auto info = parse_update_info(good.dump(), "linux-x86_64");
    ASSERT_TRUE(info.has_value()) << info.error();
    EXPECT_EQ(info->version, "0.1.11");
    EXPECT_EQ(info->notes, "Fixes");
    EXPECT_EQ(info->pub_date, "2026-12-16T00:00:00Z");
    EXPECT_EQ(info->url, "https://example.test/shell");
    EXPECT_EQ(info->signature_file, signature);

    auto with = [&](const char* pointer, nlohmann::json value) {
        nlohmann::json doc = good;
        if (value.is_discarded()) {
            doc.erase(nlohmann::json::json_pointer(pointer).back());
        } else {
            doc[nlohmann::json::json_pointer(pointer)] = value;
        }
        return doc.dump();
    };
    const nlohmann::json gone(nlohmann::json::value_t::discarded);
    struct Case {
        std::string text;
        std::string platform;
        std::string error;
    };
    const Case cases[] = {
        {"not json", "linux-x86_64", "the update endpoint did not answer with a JSON object"},
        {with("/version", gone), "linux-x86_64", "the update endpoint's answer has no \"version\""},
        {with("/notes", 3), "linux-x86_64", "the update's \"notes\" is not text"},
        {good.dump(), "linux-aarch64", "the update offers nothing for the platform linux-aarch64"},
        {with("/platforms/linux-x86_64/url", "http://example.test/shell"), "linux-x86_64",
         "the update's download address is not an https URL: http://example.test/shell"},
        {with("/platforms/linux-x86_64/signature", "@@@"), "linux-x86_64",
         "the update's signature is not Base64 text"},
        {with("/platforms/linux-x86_64/signature", ""), "linux-x86_64",
         "the update for linux-x86_64 has no \"signature\""},
    };
    for (const auto& c : cases) {
        auto r = parse_update_info(c.text, c.platform);
        ASSERT_FALSE(r.has_value()) << c.text;
        EXPECT_EQ(r.error(), c.error);
    }
    EXPECT_TRUE(parse_update_info(with("/notes", gone), "linux-x86_64").has_value());
}

TEST(UpdateInfo, ManifestCarriesAMinisignPublicKey) {
    const auto manifest = nlohmann::json::parse(devodiz::manifest::manifest_json());
    const std::string pubkey = manifest.at("plugins").at("updater").at("pubkey");
    EXPECT_EQ(pubkey.size(), 152u);
    auto key = decode_manifest_pubkey(pubkey);
    ASSERT_TRUE(key.has_value()) << key.error();
    EXPECT_TRUE(key->starts_with("untrusted comment: minisign public key ")) << *key;
    // A signature from some other key is told apart from a malformed key.
    std::ifstream in(std::string(DEVODIZ_FIXTURES_DIR) + "/minisign/artifact.bin.minisig");
    std::stringstream sig;
    sig << in.rdbuf();
    EXPECT_EQ(verify_minisign(*key, sig.str(), "x").error(),
              "the signature was made with another key");
}

class ReplaceExecutable : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("devodiz-replace-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::vector<std::string> names() {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir_)) {
            out.push_back(e.path().filename());
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    fs::path dir_;
};

TEST_F(ReplaceExecutable, PutsTheNewBytesInPlaceWithTheOldPermissions) {
    const fs::path target = dir_ / "shell";
    std::ofstream(target) << "old program";
    ::chmod(target.c_str(), 0751);
    struct stat before {};
    ::stat(target.c_str(), &before);

    auto ok = replace_executable(target, std::string("new\0program", 11));
    ASSERT_TRUE(ok.has_value()) << ok.error();
    EXPECT_EQ(read(target), std::string("new\0program", 11));
    struct stat after {};
    ::stat(target.c_str(), &after);
    EXPECT_EQ(after.st_mode & 07777, 0751u);
    EXPECT_NE(after.st_ino, before.st_ino) << "written in place instead of renamed over";
    EXPECT_EQ(names(), std::vector<std::string>{"shell"});
}

TEST_F(ReplaceExecutable, LeavesEverythingAsItWasOnFailure) {
    auto missing = replace_executable(dir_ / "absent", "new");
    ASSERT_FALSE(missing.has_value());
    EXPECT_EQ(missing.error(),
              "cannot read " + (dir_ / "absent").string() + ": No such file or directory");
    fs::create_directory(dir_ / "folder");
    EXPECT_EQ(replace_executable(dir_ / "folder", "new").error(),
              (dir_ / "folder").string() + " is not a regular file");
    EXPECT_EQ(names(), std::vector<std::string>{"folder"});
}

// A loopback TLS server with a certificate made for the run: the download trusts it only when
// told to, and then still checks the host name.
class HttpsDownload : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("devodiz-https-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        const std::string key = (dir_ / "tls.key").string();
        cert_ = (dir_ / "tls.crt").string();
        auto made = devodiz::runtime::run_and_wait(
            {"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
             "-nodes", "-days", "1", "-keyout", key, "-out", cert_, "-subj", "/CN=127.0.0.1",
             "-addext", "subjectAltName=IP:127.0.0.1"});
        ASSERT_TRUE(made && *made == 0) << "openssl could not make a certificate";
        port_ = free_port();
        auto server = devodiz::runtime::Child::spawn(
            {.argv = {"openssl", "s_server", "-quiet", "-www", "-accept",
                      "127.0.0.1:" + std::to_string(port_), "-key", key, "-cert", cert_},
             .in = devodiz::runtime::Stdio::Null,
             .out = devodiz::runtime::Stdio::Null,
             .err = devodiz::runtime::Stdio::Null});
        ASSERT_TRUE(server.has_value());
        server_.emplace(std::move(*server));
        for (int i = 0; i < 100 && !listening(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    void TearDown() override {
        if (server_) {
            server_->kill(SIGTERM);
            server_->wait();
        }
        fs::remove_all(dir_);
    }

    static int free_port() {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        ::close(fd);
        return ntohs(addr.sin_port);
    }
    bool listening() const {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(static_cast<std::uint16_t>(port_));
        const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
        ::close(fd);
        return ok;
    }
    std::string url(const char* host = "127.0.0.1") const {
        return std::string("https://") + host + ":" + std::to_string(port_) + "/";
    }

    fs::path dir_;
    std::string cert_;
    int port_ = 0;
    std::optional<devodiz::runtime::Child> server_;
};

TEST_F(HttpsDownload, VerifiesTheCertificateAlways) {
    DownloadOptions trusted{.ca_file = cert_, .max_bytes = 1 << 20, .on_start = {}, .on_chunk = {}};
    std::size_t chunks = 0;
    trusted.on_chunk = [&](std::size_t n) { chunks += n; };
    auto body = download_https(url(), trusted);
    ASSERT_TRUE(body.has_value()) << body.error();
    EXPECT_NE(body->find("s_server"), std::string::npos);
    EXPECT_EQ(chunks, body->size());

    // The system's authorities do not know the run's certificate.
    auto untrusted = download_https(url(), {.ca_file = "", .max_bytes = 1 << 20});
    ASSERT_FALSE(untrusted.has_value());
    EXPECT_NE(untrusted.error().find("certificate"), std::string::npos) << untrusted.error();
    // Trusted, but issued for another name.
    auto wrong_host = download_https(url("localhost"), trusted);
    ASSERT_FALSE(wrong_host.has_value());
    // Never plain http, and never more than asked for.
    EXPECT_FALSE(download_https("http://127.0.0.1:" + std::to_string(port_) + "/", trusted));
    trusted.max_bytes = 10;
    EXPECT_EQ(download_https(url(), trusted).error(),
              "the download from " + url() + " is larger than 10 bytes");
}

TEST_F(HttpsDownload, FailsOnceTheTransferStallsAfterAFastStart) {
    // A server that answers a head and part of the body, then sends nothing more while it keeps
    // the connection open, as when the link drops without a reset.
    const int port = free_port();
    auto server = devodiz::runtime::Child::spawn(
        {.argv = {"openssl", "s_server", "-quiet", "-accept", "127.0.0.1:" + std::to_string(port),
                  "-key", (dir_ / "tls.key").string(), "-cert", cert_},
         .in = devodiz::runtime::Stdio::Pipe,
         .out = devodiz::runtime::Stdio::Null,
         .err = devodiz::runtime::Stdio::Null});
    ASSERT_TRUE(server.has_value());
    auto answer = server->take_stdin();
    const std::string head =
        "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n" + std::string(20000, 'x');
    ASSERT_EQ(::write(answer.get(), head.data(), head.size()), static_cast<ssize_t>(head.size()));
    const std::string url = "https://127.0.0.1:" + std::to_string(port) + "/";
    std::size_t received = 0;
    DownloadOptions options{.ca_file = cert_,
                            .max_bytes = 1 << 20,
                            .on_start = {},
                            .on_chunk = [&](std::size_t n) { received += n; },
                            .stall_time = std::chrono::seconds(2)};
    std::expected<std::string, std::string> body = std::unexpected("not tried");
    for (int i = 0; i < 100; ++i) {  // until the server listens
        body = download_https(url, options);
        if (received > 0 || body.error().find("onnect") == std::string::npos) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_FALSE(body.has_value());
    EXPECT_EQ(received, 20000u);
    EXPECT_EQ(body.error(), "the download from " + url +
                                " failed: Operation too slow. Less than 1 bytes/sec transferred "
                                "the last 2 seconds");
    server->kill(SIGTERM);
    server->wait();
}

}  // namespace
