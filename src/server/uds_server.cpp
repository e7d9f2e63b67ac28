#include "server/uds_server.hpp"

#include "server/http1_connection.hpp"
#include "server/http2_connection.hpp"
#include "server/peer_credentials.hpp"
#include "server/task_failure.hpp"
#include "server/unix_socket.hpp"
#include "text/log_quote.hpp"

#include <sys/stat.h>
#include <boost/asio/as_tuple.hpp>
#include <boost/asio/buffer.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/use_awaitable.hpp>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <string_view>

namespace devodiz::server {
namespace {

namespace asio = boost::asio;
using Protocol = asio::local::stream_protocol;

constexpr auto k_await = asio::as_tuple(asio::use_awaitable);
constexpr std::string_view k_http2_preface = "PRI * HTTP/2.0\r\n\r\nSM\r\n\r\n";  // 24 bytes

enum class ConnectionKind { http1, http2, none };

// Reads the first bytes until they either are the HTTP/2 connection preface or cannot become
// it; a short HTTP/1 request is never kept waiting for 24 bytes.
asio::awaitable<ConnectionKind> sniff(UnixSocket& socket, std::string& received) {
    std::array<char, 4096> chunk{};
    for (;;) {
        const std::size_t compared = std::min(received.size(), k_http2_preface.size());
        if (std::string_view(received).substr(0, compared) != k_http2_preface.substr(0, compared)) {
            co_return ConnectionKind::http1;
        }
        if (compared == k_http2_preface.size()) {
            co_return ConnectionKind::http2;
        }
        auto [error, size] = co_await socket.async_read_some(asio::buffer(chunk), k_await);
        if (error) {
            co_return ConnectionKind::none;
        }
        received.append(chunk.data(), size);
    }
}

asio::awaitable<void> serve_connection(asio::io_context& io, UnixSocket socket,
                                       std::shared_ptr<const ApiService> service) {
    std::string received;
    switch (co_await sniff(socket, received)) {
        case ConnectionKind::http1:
            co_await serve_http1(std::move(socket), std::move(received), std::move(service));
            break;
        case ConnectionKind::http2: {
            // Its reader, its writer and the answers of its streams share the socket and the
            // nghttp2 session: a strand keeps them apart. An HTTP/1 connection is one task.
            boost::system::error_code ignored;
            UnixSocket stranded(asio::make_strand(io), Protocol(), socket.release(ignored));
            co_await asio::co_spawn(stranded.get_executor(),
                                    serve_http2(std::move(stranded), std::move(received),
                                                io.get_executor(), std::move(service)),
                                    asio::use_awaitable);
            break;
        }
        case ConnectionKind::none:
            break;
    }
}

bool is_connection_error(const boost::system::error_code& error) {
    return error == asio::error::connection_aborted || error == asio::error::interrupted ||
           error == asio::error::try_again;
}

asio::awaitable<void> accept_loop(asio::io_context& io, Protocol::acceptor acceptor,
                                  std::shared_ptr<const ApiService> service) {
    for (;;) {
        auto [error, socket] = co_await acceptor.async_accept(k_await);
        if (error) {
            if (is_connection_error(error)) {
                continue;  // that one connection failed, not the listener
            }
            std::fprintf(stderr, "UDS server error: %s\n", error.message().c_str());
            co_return;
        }
        if (!peer_may_connect(socket.native_handle())) {
            continue;  // another user's process: closed here, unanswered
        }
        asio::co_spawn(io, serve_connection(io, std::move(socket), service),
                       log_task_failure("shell API connection"));
    }
}

asio::awaitable<void> serve(asio::io_context& io, std::string socket_path,
                            std::shared_ptr<const ApiService> service) {
    Protocol::acceptor acceptor(io);
    boost::system::error_code error;
    acceptor.open(Protocol(), error);
    if (!error) {
        acceptor.bind(Protocol::endpoint(socket_path), error);
    }
    // The directory is private already; the socket's own mode says the same to anyone who
    // inspects it, and holds should the directory's mode ever be widened.
    if (!error && ::chmod(socket_path.c_str(), 0600) != 0) {
        error = boost::system::error_code(errno, boost::system::system_category());
    }
    if (!error) {
        acceptor.listen(Protocol::acceptor::max_listen_connections, error);
    }
    if (error) {
        std::fprintf(stderr, "Failed to bind UDS server to %s\n",
                     text::log_quote(socket_path).c_str());
        co_return;
    }
    co_await accept_loop(io, std::move(acceptor), std::move(service));
}

}  // namespace

void start_uds_server(asio::io_context& io, std::string socket_path,
                      std::shared_ptr<const ApiService> service) {
    asio::co_spawn(io, serve(io, std::move(socket_path), std::move(service)),
                   log_task_failure("shell API server"));
}

}  // namespace devodiz::server
