#pragma once

#include "server/api_service.hpp"
#include "server/connection_table.hpp"
#include "server/unix_socket.hpp"

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/awaitable.hpp>

#include <memory>
#include <string>

namespace devodiz::server {

/// Serves HTTP/2 with prior knowledge on `socket`, whose executor must run one handler at a time
/// (a strand, or an event loop of one thread); `received` holds the bytes already read from it, the
/// connection preface first. Every stream is handled by a task of its own on `stream_executor`, so
/// the requests of one connection run concurrently, at most `k_max_concurrent_streams` at once and
/// within `k_connection_buffer_budget`. Protocol errors end the connection quietly; a stream whose
/// request stalls past the service's `request_stall_timeout` is reset. `slot` learns when the
/// connection is idle and how to close it.
boost::asio::awaitable<void> serve_http2(UnixSocket socket, std::string received,
                                         boost::asio::any_io_executor stream_executor,
                                         std::shared_ptr<const ApiService> service,
                                         ConnectionSlot& slot);

}  // namespace devodiz::server
