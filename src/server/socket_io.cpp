#include "server/socket_io.hpp"

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/use_awaitable.hpp>

#include <algorithm>
#include <array>
#include <tuple>

namespace devodiz::server {

namespace asio = boost::asio;

asio::awaitable<boost::system::error_code> send_all(UnixSocket& socket, asio::const_buffer bytes,
                                                    asio::const_buffer more) {
    std::array<asio::const_buffer, 2> parts{bytes, more};
    while (parts[0].size() + parts[1].size() != 0) {
        boost::system::error_code error;
        std::size_t size = socket.write_some(parts, error);
        if (error == asio::error::would_block) {
            std::tie(error, size) =
                co_await socket.async_write_some(parts, asio::as_tuple(asio::use_awaitable));
        }
        if (error) {
            co_return error;
        }
        const std::size_t from_first = std::min(size, parts[0].size());
        parts[0] += from_first;
        parts[1] += size - from_first;
    }
    co_return boost::system::error_code();
}

}  // namespace devodiz::server
