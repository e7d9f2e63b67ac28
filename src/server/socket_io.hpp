#pragma once

#include "server/unix_socket.hpp"

#include <boost/asio/awaitable.hpp>
#include <boost/asio/buffer.hpp>
#include <boost/system/error_code.hpp>

namespace devodiz::server {

/// Writes all of `bytes`, then all of `more`, to a socket in non-blocking mode: at once while the
/// socket takes them, through the scheduler only once it is full. A small answer thus costs no
/// trip through the scheduler, which would wake another thread and cost more than the rest of
/// the request. The two parts go out in one system call (a head and the body it announces,
/// without copying the body beside the head).
boost::asio::awaitable<boost::system::error_code> send_all(UnixSocket& socket,
                                                           boost::asio::const_buffer bytes,
                                                           boost::asio::const_buffer more = {});

}  // namespace devodiz::server
