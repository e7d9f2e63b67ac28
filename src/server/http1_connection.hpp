#pragma once

#include "server/api_service.hpp"
#include "server/connection_table.hpp"
#include "server/unix_socket.hpp"

#include <boost/asio/awaitable.hpp>

#include <memory>
#include <string>

namespace devodiz::server {

/// Serves HTTP/1.0 and HTTP/1.1 on `socket`, one request after another in the order they arrive
/// (pipelined requests are answered in order), until the client closes or asks to close, or a
/// request leaves the connection unusable. `received` holds the bytes already read from it.
/// Connection errors, and a request that stalls past the service's `request_stall_timeout`, end the
/// connection quietly. `slot` learns when the connection is idle and how to close it.
boost::asio::awaitable<void> serve_http1(UnixSocket& socket, std::string received,
                                         std::shared_ptr<const ApiService> service,
                                         ConnectionSlot& slot);

}  // namespace devodiz::server
