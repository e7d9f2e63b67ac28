#pragma once

#include "agent_client/agent_endpoint.hpp"
#include "agent_client/agent_exchange.hpp"
#include "agent_client/stream_cancellations.hpp"

#include <boost/asio/awaitable.hpp>

#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace devodiz::agent_client {

/// Receives the text pieces of a forwarded stream, in order; each is valid UTF-8. False when it
/// can take no more (its page fell too far behind): the stream ends there.
using PieceSink = std::function<bool(std::string piece)>;

/// The failure of a forwarded stream whose page stopped taking its pieces.
inline constexpr const char* k_stream_page_behind =
    "the page fell too far behind the answer to take the rest of it";

/// Sends one request to the agent (headers `Host` and `Content-Type: application/json`) and
/// returns its answer as the text {"__status":…,"__body":"…"}, whatever the status. Fails,
/// with nothing sent, on a bad method or endpoint; fails with the transport's error text when
/// the agent cannot be reached or the body cannot be read. With `cancellations` and a
/// `request_id`, a cancellation of that id (before or while it runs) ends it at once with
/// `k_request_cancelled`, its connection closed. With `interrupt`, interrupting it ends the
/// request too (its page was left), with the transport's error text.
boost::asio::awaitable<std::expected<std::string, std::string>> forward_request(
    const AgentEndpoint& agent, std::string method, std::string endpoint,
    std::optional<std::string> body, StreamCancellations* cancellations = nullptr,
    std::optional<std::string> request_id = std::nullopt,
    std::shared_ptr<ExchangeInterrupt> interrupt = nullptr);

/// The failure of a forwarded request that its caller cancelled.
inline constexpr const char* k_request_cancelled = "the request was cancelled";

/// Sends one request like `forward_request` and passes the answer body on to `on_piece` as it
/// arrives, cut at character boundaries (invalid bytes become U+FFFD at once; only an
/// unfinished character waits for the next bytes, and is sent as U+FFFD at the end). Whatever
/// the status, the body is forwarded. With a `stream_id`, an earlier cancellation of that id is
/// forgotten first, and a cancellation during the stream closes the connection at once: nothing
/// more is sent and the call succeeds. Fails, with nothing sent, on a bad method or endpoint,
/// and with the transport's error text when the request cannot be sent; a read error after the
/// head just ends the stream; a piece `on_piece` refuses ends it with `k_stream_page_behind`. With
/// `interrupt`, interrupting it closes the connection too.
boost::asio::awaitable<std::expected<void, std::string>> forward_stream(
    const AgentEndpoint& agent, StreamCancellations& cancellations, std::string method,
    std::string endpoint, std::optional<std::string> body, std::optional<std::string> stream_id,
    PieceSink on_piece, std::shared_ptr<ExchangeInterrupt> interrupt = nullptr);

}  // namespace devodiz::agent_client
