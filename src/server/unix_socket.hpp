#pragma once

#include <boost/asio/local/stream_protocol.hpp>

namespace devodiz::server {

/// A connected Unix stream socket; the server gives each connection its own strand executor.
using UnixSocket = boost::asio::local::stream_protocol::socket;

}  // namespace devodiz::server
