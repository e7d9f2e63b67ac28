#include "server/socket_io.hpp"

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/use_awaitable.hpp>

#include <tuple>

namespace devodiz::server {

namespace asio = boost::asio;

asio::awaitable<boost::system::error_code> send_all(UnixSocket& socket, asio::const_buffer bytes) {
    while (bytes.size() != 0) {
        boost::system::error_code error;
        std::size_t size = socket.write_some(bytes, error);
        if (error == asio::error::would_block) {
            std::tie(error, size) =
                co_await socket.async_write_some(bytes, asio::as_tuple(asio::use_awaitable));
        }
        if (error) {
            co_return error;
        }
        bytes += size;
    }
    co_return boost::system::error_code();
}

}  // namespace devodiz::server
