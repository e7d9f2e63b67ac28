// The one translation unit that speaks HTTP to the agent: Asio and Beast stay in here.
#include "agent_client/agent_exchange.hpp"

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/local/stream_protocol.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/buffer_body.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/http/write.hpp>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>

namespace devodiz::agent_client {
namespace {

namespace asio = boost::asio;
namespace http = boost::beast::http;
using Socket = asio::local::stream_protocol::socket;
using Strand = asio::strand<asio::any_io_executor>;

constexpr std::size_t k_read_piece = 16 * 1024;      // bytes handed to the sink at most
constexpr std::uint32_t k_header_limit = 64 * 1024;  // bytes of a response head

constexpr auto k_no_throw = asio::as_tuple(asio::use_awaitable);

// The agent must run as this user: another user's process on our socket path would see every
// request and could feed the interface anything.
std::expected<void, std::string> check_peer_is_us(Socket& socket) {
    ucred cred{};
    socklen_t length = sizeof cred;
    if (::getsockopt(socket.native_handle(), SOL_SOCKET, SO_PEERCRED, &cred, &length) != 0) {
        return std::unexpected("cannot tell who serves the agent socket");
    }
    if (cred.uid != ::geteuid()) {
        return std::unexpected("the agent socket is served by another user (uid " +
                               std::to_string(cred.uid) + ")");
    }
    return {};
}

std::expected<Socket::endpoint_type, std::string> socket_address(const std::string& path) {
    if (path.size() >= sizeof(sockaddr_un::sun_path)) {
        return std::unexpected("the agent socket path is too long: " + path);
    }
    return Socket::endpoint_type(path);
}

http::request<http::string_body> build_request(AgentRequest& request) {
    http::request<http::string_body> req;
    req.version(11);
    req.method_string(request.method);
    req.target(request.target);
    req.set(http::field::host, "localhost");
    for (const auto& [name, value] : request.headers) {
        req.insert(name, value);
    }
    if (request.body && !request.body->empty()) {
        req.body() = std::move(*request.body);
        req.prepare_payload();
    }
    return req;
}

// Detaches the interrupt when the exchange ends, whichever way it ends.
struct InterruptAttachment {
    std::shared_ptr<ExchangeInterrupt> interrupt;
    ~InterruptAttachment() {
        if (interrupt) {
            interrupt->detach();
        }
    }
};

asio::awaitable<std::expected<ExchangeEnd, std::string>> run_exchange(
    Strand strand, AgentEndpoint endpoint, AgentRequest request, BodySink on_body,
    std::shared_ptr<ExchangeInterrupt> interrupt) {
    if (endpoint.precheck) {
        if (auto ok = endpoint.precheck(); !ok) {
            co_return std::unexpected(ok.error());
        }
    }
    auto socket = std::make_shared<Socket>(strand);
    InterruptAttachment attachment;
    if (interrupt) {
        std::weak_ptr<Socket> weak = socket;
        const bool open = interrupt->attach([strand, weak] {
            asio::post(strand, [weak] {
                if (auto s = weak.lock()) {
                    boost::system::error_code ignored;
                    s->close(ignored);
                }
            });
        });
        if (!open) {
            co_return std::unexpected("the request was cancelled");
        }
        attachment.interrupt = interrupt;
    }

    auto address = socket_address(endpoint.socket_path);
    if (!address) {
        co_return std::unexpected(address.error());
    }
    auto [connect_error] = co_await socket->async_connect(*address, k_no_throw);
    if (connect_error) {
        co_return std::unexpected(connect_error.message());
    }
    if (auto ok = check_peer_is_us(*socket); !ok) {
        co_return std::unexpected(ok.error());
    }

    const bool is_head = request.method == "HEAD";
    auto req = build_request(request);
    auto [write_error, written] = co_await http::async_write(*socket, req, k_no_throw);
    if (write_error) {
        co_return std::unexpected(write_error.message());
    }
    if (request.on_sent) {
        request.on_sent();
    }

    boost::beast::flat_buffer buffer;
    http::response_parser<http::buffer_body> parser;
    parser.body_limit(boost::none);  // event streams never end; chat answers may be long
    parser.header_limit(k_header_limit);
    parser.skip(is_head);
    auto [head_error, head_bytes] =
        co_await http::async_read_header(*socket, buffer, parser, k_no_throw);
    if (head_error) {
        co_return std::unexpected(head_error.message());
    }

    ExchangeEnd end;
    end.status = parser.get().result_int();
    std::array<char, k_read_piece> piece;
    while (!parser.is_done()) {
        parser.get().body().data = piece.data();
        parser.get().body().size = piece.size();
        auto [read_error, n] = co_await http::async_read_some(*socket, buffer, parser, k_no_throw);
        if (read_error == http::error::need_buffer) {
            read_error = {};
        }
        const std::size_t got = piece.size() - parser.get().body().size;
        if (got > 0 && on_body(std::string_view(piece.data(), got)) == BodyStep::Stop) {
            end.stopped = true;
            break;
        }
        if (read_error) {
            end.body_error = read_error.message();
            break;
        }
    }
    boost::system::error_code ignored;
    socket->shutdown(Socket::shutdown_both, ignored);
    socket->close(ignored);
    co_return end;
}

}  // namespace

void ExchangeInterrupt::interrupt() {
    std::function<void()> close;
    {
        std::lock_guard lock(mutex_);
        interrupted_ = true;
        close = std::move(close_);
        close_ = nullptr;
    }
    if (close) {
        close();
    }
}

bool ExchangeInterrupt::attach(std::function<void()> close) {
    std::lock_guard lock(mutex_);
    if (interrupted_) {
        return false;
    }
    close_ = std::move(close);
    return true;
}

void ExchangeInterrupt::detach() {
    std::lock_guard lock(mutex_);
    close_ = nullptr;
}

asio::awaitable<std::expected<ExchangeEnd, std::string>> exchange_with_agent(
    const AgentEndpoint& endpoint, AgentRequest request, BodySink on_body,
    std::shared_ptr<ExchangeInterrupt> interrupt) {
    // The connection lives on a strand of its own so that an interruption from another thread
    // closes the socket between, never during, the operations of this exchange.
    auto strand = asio::make_strand(co_await asio::this_coro::executor);
    co_return co_await asio::co_spawn(strand,
                                      run_exchange(strand, endpoint, std::move(request),
                                                   std::move(on_body), std::move(interrupt)),
                                      asio::use_awaitable);
}

}  // namespace devodiz::agent_client
