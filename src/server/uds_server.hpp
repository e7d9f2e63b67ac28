#pragma once

#include "server/api_service.hpp"

#include <boost/asio/io_context.hpp>

#include <boost/asio/any_io_executor.hpp>

#include <functional>
#include <memory>
#include <string>

namespace devodiz::server {

/// Gives the executor each new connection is served on. It must run the connection's handlers
/// one at a time (a strand, or an event loop of one thread), and may be shared by connections.
using ConnectionExecutors = std::function<boost::asio::any_io_executor()>;

/// Starts the server task on `io` and returns at once. The task binds a Unix stream socket at
/// `socket_path`, makes it readable and writable by this user only, and serves HTTP/1.0, 1.1 and
/// HTTP/2 with prior knowledge on it, one task per connection; a connection from another user
/// (root aside) is closed without a word. A failed bind writes "Failed to bind UDS server to
/// \"<path>\"", a failing listener "UDS server error: <reason>"; either ends the server, never
/// the process. Each connection is served on an executor from `connection_executors`, or on a
/// strand of `io` of its own when that is empty.
void start_uds_server(boost::asio::io_context& io, std::string socket_path,
                      std::shared_ptr<const ApiService> service,
                      ConnectionExecutors connection_executors = {});

}  // namespace devodiz::server
