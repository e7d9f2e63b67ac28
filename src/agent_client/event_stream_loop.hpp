#pragma once

#include "agent_client/agent_endpoint.hpp"

#include <boost/asio/awaitable.hpp>

#include <chrono>
#include <functional>
#include <string>

namespace devodiz::agent_client {

/// The pause after every end of the event stream, whatever ended it.
inline constexpr std::chrono::milliseconds k_event_stream_reconnect_delay{2000};

/// Receives each event line of the agent's stream (trimmed, never blank, never a keep-alive).
using EventLineSink = std::function<void(std::string line)>;

/// One connection to the agent's event stream: sends `GET /api/events` with only
/// `Host: localhost`, reads the body of any status as event lines until it ends, and returns.
/// Every failure is silent; a partial last line is dropped with the connection.
boost::asio::awaitable<void> read_event_stream_once(const AgentEndpoint& agent,
                                                    const EventLineSink& on_line);

/// Keeps the event stream open for ever: a new connection `reconnect_delay` after each end.
boost::asio::awaitable<void> run_event_stream(
    AgentEndpoint agent, EventLineSink on_line,
    std::chrono::milliseconds reconnect_delay = k_event_stream_reconnect_delay);

}  // namespace devodiz::agent_client
