#pragma once

#include "agent_context.hpp"

#include <boost/asio/io_context.hpp>

#include <expected>
#include <string>

namespace devodiz::agent {

/// Serves the agent API on the Unix socket at `socket_path` (mode 0600), one coroutine per
/// connection. Fails when the socket cannot be bound; nothing is left listening then.
std::expected<void, std::string> serve_unix(boost::asio::io_context& io, AgentContext& context,
                                            const std::string& socket_path);

/// Serves the same API on TCP `host:port`, for the interface in a browser; loopback addresses
/// only. Answers cross-origin requests from loopback origins. Port 0 takes a free port; the
/// port bound is returned, so that suites running side by side never share one.
std::expected<unsigned short, std::string> serve_tcp(boost::asio::io_context& io,
                                                     AgentContext& context,
                                                     const std::string& host_port);

}  // namespace devodiz::agent
