#include "server/uds_server.hpp"

#include "server/await_result.hpp"
#include "server/connection_table.hpp"
#include "server/http1_connection.hpp"
#include "server/http2_connection.hpp"
#include "server/http_limits.hpp"
#include "server/peer_credentials.hpp"
#include "server/request_stall.hpp"
#include "server/task_failure.hpp"
#include "server/unix_socket.hpp"
#include "text/log_quote.hpp"

#include <sys/resource.h>
#include <sys/stat.h>
#include <boost/asio/as_tuple.hpp>
#include <boost/asio/buffer.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/steady_timer.hpp>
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

constexpr std::string_view k_http2_preface = "PRI * HTTP/2.0\r\n\r\nSM\r\n\r\n";  // 24 bytes

enum class ConnectionKind { http1, http2, none };

void shut_down(UnixSocket& socket) {
    boost::system::error_code ignored;
    socket.shutdown(UnixSocket::shutdown_both, ignored);
}

// Reads the first bytes until they either are the HTTP/2 connection preface or cannot become
// it; a short HTTP/1 request is never kept waiting for 24 bytes.
asio::awaitable<ConnectionKind> sniff(UnixSocket& socket, std::string& received,
                                      ConnectionSlot& slot,
                                      std::chrono::steady_clock::duration stall_timeout) {
    std::array<char, 4096> chunk{};
    RequestStall stall(socket.get_executor(), stall_timeout);
    for (;;) {
        const std::size_t compared = std::min(received.size(), k_http2_preface.size());
        if (std::string_view(received).substr(0, compared) != k_http2_preface.substr(0, compared)) {
            co_return ConnectionKind::http1;
        }
        if (compared == k_http2_preface.size()) {
            co_return ConnectionKind::http2;
        }
        if (!received.empty()) {
            stall.start();  // part of a preface, or of a request line shorter than one
        }
        auto [error, size] = co_await stall.read_some(socket, asio::buffer(chunk));
        if (error) {
            co_return ConnectionKind::none;
        }
        slot.set_idle(false);
        received.append(chunk.data(), size);
    }
}

asio::awaitable<void> serve_connection(asio::any_io_executor stream_executor, UnixSocket socket,
                                       std::shared_ptr<const ApiService> service,
                                       std::unique_ptr<TableMembership> membership) {
    ConnectionSlot& slot = membership->slot();
    std::string received;
    ConnectionKind kind = ConnectionKind::none;
    {
        const ScopedCloser closer(slot, [&socket] { shut_down(socket); });
        kind = co_await sniff(socket, received, slot, service->request_stall_timeout);
    }
    switch (kind) {
        case ConnectionKind::http1:
            co_await serve_http1(socket, std::move(received), std::move(service), slot);
            break;
        case ConnectionKind::http2:
            // Its reader, its writer and the answers of its streams share the socket and the
            // nghttp2 session on the connection's executor; its streams run on `stream_executor`.
            co_await serve_http2(std::move(socket), std::move(received), std::move(stream_executor),
                                 std::move(service), slot);
            break;
        case ConnectionKind::none:
            break;
    }
}

bool is_connection_error(const boost::system::error_code& error) {
    return error == asio::error::connection_aborted || error == asio::error::interrupted ||
           error == asio::error::try_again;
}

// No descriptor left for the new connection, in this process or in the whole system: a passing
// shortage, not a fault of the listener.
bool is_descriptor_shortage(const boost::system::error_code& error) {
    return error == asio::error::no_descriptors ||
           error == boost::system::errc::too_many_files_open_in_system;
}

// Read once, when the server starts: the web engine's share is what the process starts with.
std::size_t connection_cap_from_descriptor_limit() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
        return k_max_connections;
    }
    return connection_cap_for(limit.rlim_cur);
}

asio::awaitable<void> accept_loop(asio::io_context& io, Protocol::acceptor acceptor,
                                  std::shared_ptr<const ApiService> service,
                                  ConnectionExecutors connection_executors) {
    auto table = std::make_shared<ConnectionTable>(connection_cap_from_descriptor_limit());
    asio::steady_timer pause(io);
    for (;;) {
        // Every connection gets an executor that runs one handler at a time: its stall deadline,
        // its HTTP/2 streams' answers and a close asked for by the table all meet its socket
        // there.
        // Chosen before the await: g++ 12 evaluates both arms of a conditional written inside
        // a co_await'ed call.
        asio::any_io_executor served_on = asio::make_strand(io);
        if (connection_executors) {
            served_on = connection_executors();
        }
        auto [error, socket] = co_await acceptor.async_accept(served_on, k_await);
        if (error) {
            if (is_connection_error(error)) {
                continue;  // that one connection failed, not the listener
            }
            if (is_descriptor_shortage(error)) {
                pause.expires_after(k_accept_pause);
                co_await pause.async_wait(k_await);
                continue;
            }
            std::fprintf(stderr, "UDS server error: %s\n", error.message().c_str());
            co_return;
        }
        if (!peer_may_connect(socket.native_handle())) {
            continue;  // another user's process: closed here, unanswered
        }
        auto membership =
            std::make_unique<TableMembership>(table, table->admit(socket.get_executor()));
        const auto executor = socket.get_executor();
        // On a loop the streams of an HTTP/2 connection stay on its thread too: a stream answered
        // at once then never leaves the thread that read it. Beside a strand they run on `io`.
        asio::any_io_executor streams_on =
            connection_executors ? executor : asio::any_io_executor(io.get_executor());
        asio::co_spawn(executor,
                       serve_connection(std::move(streams_on), std::move(socket), service,
                                        std::move(membership)),
                       log_task_failure("shell API connection"));
    }
}

asio::awaitable<void> serve(asio::io_context& io, std::string socket_path,
                            std::shared_ptr<const ApiService> service,
                            ConnectionExecutors connection_executors) {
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
    co_await accept_loop(io, std::move(acceptor), std::move(service),
                         std::move(connection_executors));
}

}  // namespace

void start_uds_server(asio::io_context& io, std::string socket_path,
                      std::shared_ptr<const ApiService> service,
                      ConnectionExecutors connection_executors) {
    asio::co_spawn(
        io, serve(io, std::move(socket_path), std::move(service), std::move(connection_executors)),
        log_task_failure("shell API server"));
}

}  // namespace devodiz::server
