#pragma once

#include <boost/asio/local/stream_protocol.hpp>

namespace devodiz::server {

/// A connected Unix stream socket; the server serves each on an executor that runs one handler at
/// a time (`ConnectionExecutors`).
using UnixSocket = boost::asio::local::stream_protocol::socket;

}  // namespace devodiz::server
