#pragma once

#include "server/unix_socket.hpp"

#include <boost/asio/awaitable.hpp>
#include <boost/asio/io_context.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace devodiz::fuzz {

/// The bytes a client sends and how they are cut into writes. The first input byte chooses the
/// write size (0: everything in one write; else that many bytes per write, the 512th write
/// taking the rest), the rest is sent. One byte per write is how a slow or hostile client splits
/// every element of the protocol.
struct ClientBytes {
    std::string_view bytes;
    std::size_t write_size = 0;  // bytes; 0 for one write

    static ClientBytes from_fuzz_input(std::span<const std::uint8_t> input);
};

/// Serves one connection on the server end of a socket pair.
using ServeConnection = std::function<boost::asio::awaitable<void>(server::UnixSocket socket)>;

/// Runs `serve` on one end of a connected socket pair and plays the client on the other: writes
/// `client` (each write only once the server has read the one before, as far as it reads at all),
/// then closes its sending side, and reads what the server sends until the server closes. Runs
/// `io` until all of it has ended and returns the server's bytes.
std::string exchange(boost::asio::io_context& io, const ClientBytes& client,
                     const ServeConnection& serve);

}  // namespace devodiz::fuzz
