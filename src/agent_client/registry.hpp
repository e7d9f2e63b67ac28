#pragma once

// The agent-link commands of the interface, as typed functions for the command dispatcher.

#include "framework/app.hpp"
#include "framework/channel.hpp"

#include <boost/asio/awaitable.hpp>

#include <expected>
#include <optional>
#include <string>

namespace devodiz::agent_client {

/// Registers the shared state these commands need (the cancelled-stream set, the forwards of
/// each page) on the builder, and ends a page's forwards when it is left.
void manage_agent_link_state(framework::AppBuilder& builder);

/// `proxy_http_request` {method, endpoint, body?, requestId?}: one request to the agent;
/// resolves with the text {"__status":…,"__body":"…"} for any status. Fails with a clear text,
/// nothing sent, on a bad method or endpoint, and with the transport's error text when the
/// agent is unreachable or its answer cannot be read. With a `request_id`, `cancel_http_stream`
/// of that id ends the request at once (its connection closed, "the request was cancelled"),
/// also when the cancellation came before the request started. The request belongs to the page
/// of view `page`: leaving that page closes its connection.
boost::asio::awaitable<std::expected<std::string, std::string>> proxy_http_request(
    framework::AppHandle app, std::string page, std::string method, std::string endpoint,
    std::optional<std::string> body, std::optional<std::string> request_id = std::nullopt);

/// `proxy_http_stream` {method, endpoint, body?, streamId?, onChunk}: forwards the answer body
/// as text pieces on `on_chunk`, cut at character boundaries; succeeds (null) when the body
/// ends or the stream was cancelled. Fails like `proxy_http_request` before the answer arrives;
/// like a request, the stream ends with the page of view `page`.
boost::asio::awaitable<std::expected<void, std::string>> proxy_http_stream(
    framework::AppHandle app, std::string page, std::string method, std::string endpoint,
    std::optional<std::string> body, std::optional<std::string> stream_id,
    framework::Channel on_chunk);

/// `cancel_http_stream` {streamId}: marks the id cancelled and wakes the stream (or request)
/// that runs with it, which then closes its connection. Never fails; any thread.
void cancel_http_stream(framework::AppHandle app, const std::string& stream_id);

}  // namespace devodiz::agent_client
