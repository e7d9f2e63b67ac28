#pragma once

#include "server/api_service.hpp"
#include "server/uds_server.hpp"

#include <boost/asio/io_context.hpp>

#include <memory>

namespace devodiz::server {

/// Prepares the runtime directory, removes a stale shell.sock and starts the server on it as a
/// task on `io`, its connections served on `connection_executors`; returns before the socket is
/// bound. When the runtime directory cannot be trusted (see `ensure_runtime_dir`) nothing is
/// started: that refusal has been logged once.
void start_shell_api(boost::asio::io_context& io, std::shared_ptr<const ApiService> service,
                     ConnectionExecutors connection_executors);

}  // namespace devodiz::server
