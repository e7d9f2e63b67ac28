#include "socket_exchange.hpp"

#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <boost/asio/as_tuple.hpp>
#include <boost/asio/buffer.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/local/connect_pair.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/asio/write.hpp>

#include <algorithm>
#include <array>

namespace devodiz::fuzz {
namespace {

namespace asio = boost::asio;
constexpr auto k_await = asio::as_tuple(asio::use_awaitable);

// Rounds of the event loop a write waits for the server to take the bytes before it: a server
// that has stopped reading (it is answering, or waits for the client) is not waited for longer.
constexpr int k_rounds_per_write = 64;

// Writes of one client, at most; the rest goes in one write. Small writes cost a trip through
// the server each, so a long input cut into single bytes would run for a second.
constexpr std::size_t k_max_writes = 512;

// What the client has sent that the server has not read yet (for a Unix socket, the sender is
// charged for its bytes until the receiver takes them).
std::size_t unread_by_server(server::UnixSocket& client) {
    int pending = 0;
    return ::ioctl(client.native_handle(), SIOCOUTQ, &pending) == 0 ? std::size_t(pending) : 0;
}

asio::awaitable<void> write_client(server::UnixSocket& client, ClientBytes bytes) {
    std::string_view rest = bytes.bytes;
    const std::size_t size = bytes.write_size == 0 ? rest.size() : bytes.write_size;
    for (std::size_t writes = 1; !rest.empty(); ++writes) {
        const std::string_view piece = rest.substr(0, writes < k_max_writes ? size : rest.size());
        rest.remove_prefix(piece.size());
        auto [error, written] = co_await asio::async_write(client, asio::buffer(piece), k_await);
        if (error) {
            break;  // the server has closed: what is left is never read
        }
        for (int round = 0; round < k_rounds_per_write && unread_by_server(client) != 0; ++round) {
            co_await asio::post(co_await asio::this_coro::executor, asio::use_awaitable);
        }
    }
    boost::system::error_code ignored;
    client.shutdown(server::UnixSocket::shutdown_send, ignored);
}

asio::awaitable<void> read_server(server::UnixSocket& client, std::string& out) {
    std::array<char, 16 * 1024> chunk{};
    for (;;) {
        auto [error, size] = co_await client.async_read_some(asio::buffer(chunk), k_await);
        out.append(chunk.data(), size);
        if (error) {
            co_return;
        }
    }
}

}  // namespace

ClientBytes ClientBytes::from_fuzz_input(std::span<const std::uint8_t> input) {
    if (input.empty()) {
        return {};
    }
    return {.bytes =
                std::string_view(reinterpret_cast<const char*>(input.data()) + 1, input.size() - 1),
            .write_size = input[0]};
}

std::string exchange(asio::io_context& io, const ClientBytes& client_bytes,
                     const ServeConnection& serve) {
    server::UnixSocket client(io);
    server::UnixSocket server_end(io);
    asio::local::connect_pair(client, server_end);
    std::string answer;
    asio::co_spawn(io, serve(std::move(server_end)), asio::detached);
    asio::co_spawn(io, write_client(client, client_bytes), asio::detached);
    asio::co_spawn(io, read_server(client, answer), asio::detached);
    io.run();
    io.restart();
    return answer;
}

}  // namespace devodiz::fuzz
