// The shared HTTP client against a plain HTTP server on loopback: redirects as the policy
// allows, the heads and body it hands on, and the ways a transfer ends early.
#include "net/http_client.hpp"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>

using devodiz::net::HttpClient;
using devodiz::net::HttpRequest;
using devodiz::net::TransferEnd;
using devodiz::net::TransferPolicy;
using devodiz::net::TransferSink;

namespace {

/// Answers each connection's request with the canned answer of its path; "/hang" gets a head
/// and then nothing until the client goes.
class CannedServer {
  public:
    CannedServer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{
            .sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}};
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 8);
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~CannedServer() {
        stopping_ = true;
        ::shutdown(listener_, SHUT_RDWR);
        thread_.join();
        ::close(listener_);
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

  private:
    void serve() {
        const std::map<std::string, std::string> answers{
            {"/moved",
             "HTTP/1.1 302 Found\r\nConnection: close\r\nLocation: /here\r\nContent-Length: "
             "5\r\n\r\nmoved"},
            {"/here",
             "HTTP/1.1 200 OK\r\nConnection: close\r\nX-Answer: yes\r\nContent-Length: "
             "4\r\n\r\nhere"},
            {"/hang", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nsome"},
        };
        while (!stopping_) {
            const int peer = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (peer < 0) {
                return;
            }
            std::string request;
            char buffer[1024];
            while (request.find("\r\n\r\n") == std::string::npos) {
                const ssize_t n = ::read(peer, buffer, sizeof buffer);
                if (n <= 0) {
                    break;
                }
                request.append(buffer, static_cast<std::size_t>(n));
            }
            const auto path_start = request.find(' ') + 1;
            const std::string path =
                request.substr(path_start, request.find(' ', path_start) - path_start);
            const auto found = answers.find(path);
            const std::string answer = found != answers.end()
                                           ? found->second
                                           : "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n";
            (void)!::write(peer, answer.data(), answer.size());
            if (path == "/hang") {
                while (::read(peer, buffer, sizeof buffer) > 0) {  // until the client closes
                }
            }
            ::close(peer);
        }
    }

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

struct Collected {
    std::string heads;
    std::string body;
    TransferSink sink() {
        return {.on_header_line =
                    [this](std::string_view line) {
                        heads += line;
                        return true;
                    },
                .on_body =
                    [this](std::string_view piece) {
                        body += piece;
                        return true;
                    }};
    }
};

TEST(HttpClient, FollowsRedirectsOnlyAsThePolicyAllows) {
    CannedServer server;
    auto client = HttpClient::create();
    ASSERT_TRUE(client.has_value()) << client.error();
    Collected followed;
    const TransferPolicy follow{.protocols = "http", .max_redirects = 1};
    TransferEnd end = client->perform({.url = server.url("/moved")}, follow, followed.sink());
    ASSERT_TRUE(end.ok) << end.reason;
    EXPECT_EQ(client->status(), 200);
    EXPECT_EQ(client->effective_url(), server.url("/here"));
    EXPECT_EQ(client->content_length(), 4u);
    // Every head reaches the sink, the body only of the final answer.
    EXPECT_NE(followed.heads.find("302 Found"), std::string::npos);
    EXPECT_NE(followed.heads.find("X-Answer: yes\r\n"), std::string::npos);
    EXPECT_EQ(followed.body, "here");

    // The same client again, with a policy that follows nothing.
    Collected kept;
    end = client->perform({.url = server.url("/moved")}, {.protocols = "http"}, kept.sink());
    ASSERT_TRUE(end.ok) << end.reason;
    EXPECT_EQ(client->status(), 302);
    EXPECT_EQ(kept.body, "moved");

    // A scheme the policy does not allow is refused before anything is sent.
    Collected refused;
    end = client->perform({.url = server.url("/here")}, {.protocols = "https"}, refused.sink());
    EXPECT_FALSE(end.ok);
    EXPECT_FALSE(end.reason.empty());
    EXPECT_TRUE(refused.heads.empty());
}

TEST(HttpClient, EndsATransferItsSinkStopsOrThrowsIn) {
    CannedServer server;
    auto client = HttpClient::create();
    ASSERT_TRUE(client.has_value()) << client.error();
    const TransferPolicy policy{.protocols = "http"};

    const TransferSink throwing{
        .on_body = [](std::string_view) -> bool { throw std::runtime_error("the disk is full"); }};
    TransferEnd end = client->perform({.url = server.url("/here")}, policy, throwing);
    EXPECT_FALSE(end.ok);
    EXPECT_TRUE(end.stopped);
    EXPECT_EQ(end.reason, "the disk is full");

    // A server that never finishes its body: the transfer ends once the sink says so.
    std::atomic<int> asked{0};
    const TransferSink impatient{.keep_going = [&] { return ++asked < 2; }};
    end = client->perform({.url = server.url("/hang")}, policy, impatient);
    EXPECT_FALSE(end.ok);
    EXPECT_TRUE(end.stopped);
    EXPECT_FALSE(end.stalled);
    EXPECT_EQ(asked.load(), 2);
}

}  // namespace
