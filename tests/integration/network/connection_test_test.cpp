// The connectivity probe against local listeners only: its host is pointed at loopback (the test
// build's override), and the failing lookup uses a name the resolver refuses without asking any
// name server (a label longer than 63 bytes under ".invalid").

#include "commands/network/connectivity_probe.hpp"
#include "nm_test_support.hpp"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

using namespace devodiz;
using namespace devodiz::test;
using commands::network::ProbeResult;
using commands::network::ProbeTarget;
using namespace std::chrono_literals;

namespace {

/// A TCP socket listening on 127.0.0.1 at a free port; connections wait in its queue unaccepted.
class LocalListener {
  public:
    explicit LocalListener(int backlog = 16) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(fd_, backlog) != 0) {
            throw std::runtime_error("cannot listen on loopback");
        }
        socklen_t size = sizeof address;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
    }
    ~LocalListener() { ::close(fd_); }
    std::string port() const { return std::to_string(port_); }

  private:
    int fd_ = -1;
    unsigned short port_ = 0;
};

/// A loopback port nobody listens on (connections are refused at once).
std::string closed_port() {
    LocalListener listener;
    return listener.port();
}

const std::string k_unresolvable = std::string(64, 'x') + ".invalid";

class ConnectionProbe : public ::testing::Test {
  protected:
    ProbeResult probe(const std::string& host, const std::string& port) {
        return runner_.wait(commands::network::probe_connectivity(runner_.runtime(),
                                                                  ProbeTarget{host, "80", port}));
    }
    CommandRunner runner_;
};

TEST_F(ConnectionProbe, AnOpenPortConnects) {
    LocalListener listener;
    const auto result = probe("127.0.0.1", listener.port());
    EXPECT_TRUE(result.dns_ok);
    EXPECT_TRUE(result.ping_ok);
}

TEST_F(ConnectionProbe, ARefusedPortFailsWithoutWaitingForTheLimit) {
    const auto started = std::chrono::steady_clock::now();
    const auto result = probe("127.0.0.1", closed_port());
    EXPECT_TRUE(result.dns_ok);
    EXPECT_FALSE(result.ping_ok);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
}

TEST_F(ConnectionProbe, ThroughTheCommandAFailedLookupStillAnswers) {
    ::setenv("DEVODIZ_TEST_PROBE_HOST", k_unresolvable.c_str(), 1);
    ::setenv("DEVODIZ_TEST_PROBE_PORT", closed_port().c_str(), 1);
    const auto failed = runner_.run("connection_test", nlohmann::json::array({1, 2})).json();
    EXPECT_EQ(failed["success"], true);
    EXPECT_EQ(failed["message"], "Connection test");
    EXPECT_EQ(failed["data"]["dns_ok"], false);
    EXPECT_EQ(failed["data"]["ping_ok"], false);
    EXPECT_TRUE(failed["data"]["dns_ms"].is_number_unsigned());

    LocalListener listener;
    ::setenv("DEVODIZ_TEST_PROBE_HOST", "127.0.0.1", 1);
    ::setenv("DEVODIZ_TEST_PROBE_PORT", listener.port().c_str(), 1);
    const auto answer = runner_.run("connection_test", nlohmann::json::object());
    const auto fields = answer.json();
    EXPECT_EQ(answer.command_text(),
              R"json({"success":true,"message":"Connection test","data":{"dns_ms":)json" +
                  std::to_string(fields["data"]["dns_ms"].get<std::uint64_t>()) +
                  R"json(,"dns_ok":true,"ping_ok":true}})json");
    ::unsetenv("DEVODIZ_TEST_PROBE_HOST");
    ::unsetenv("DEVODIZ_TEST_PROBE_PORT");
}

TEST_F(ConnectionProbe, SlowSilentPortEndsAtTheLimit) {
    // Backlog 0 holds one unaccepted connection; further handshakes get no answer at all.
    LocalListener listener(0);
    std::vector<int> fillers;
    for (int i = 0; i < 3; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<unsigned short>(std::stoi(listener.port())));
        (void)::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        fillers.push_back(fd);
    }
    std::this_thread::sleep_for(200ms);
    const auto started = std::chrono::steady_clock::now();
    const auto result = probe("127.0.0.1", listener.port());
    const auto took = std::chrono::steady_clock::now() - started;
    for (int fd : fillers) {
        ::close(fd);
    }
    EXPECT_TRUE(result.dns_ok);
    EXPECT_FALSE(result.ping_ok);
    EXPECT_GE(took, 4900ms);
}

}  // namespace
