#pragma once

#include "agent_client/agent_endpoint.hpp"

#include <boost/asio/awaitable.hpp>

#include <expected>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace devodiz::agent_client {

/// One request to the agent. `Host: localhost` is always sent; `headers` come after it.
struct AgentRequest {
    std::string method;  // sent as it stands (checked by the caller)
    std::string target;  // path and query (checked by the caller)
    std::vector<std::pair<std::string, std::string>> headers;
    std::optional<std::string> body;  // no body (and no Content-Length) when absent or empty
    /// Called once the whole request has been written, before the answer is awaited; not called
    /// when the exchange fails earlier. Runs on the exchange's strand.
    std::function<void()> on_sent;
};

/// What the body reader wants after a piece: keep reading, or stop and close the connection.
enum class BodyStep { Continue, Stop };
/// Receives the response body piece by piece, as the bytes arrive (chunked framing removed).
using BodySink = std::function<BodyStep(std::string_view bytes)>;

/// How an exchange ended once the response head had arrived.
struct ExchangeEnd {
    unsigned status = 0;
    bool stopped = false;                   // the sink asked to stop
    std::optional<std::string> body_error;  // reading the body failed (connection closed too)
};

/// Lets another thread end one exchange early: its connection is closed at once, so a read
/// that waits on a silent agent wakes up with an error. Interrupting before the connection
/// exists makes the exchange fail without connecting. Thread-safe; safe to call twice.
class ExchangeInterrupt {
  public:
    void interrupt();

    /// Exchange side: `close` runs (from any thread) on interruption. False when already
    /// interrupted, in which case `close` is not kept.
    bool attach(std::function<void()> close);
    void detach();

  private:
    std::mutex mutex_;
    std::function<void()> close_;
    bool interrupted_ = false;
};

/// Opens a new connection to the agent's socket (refused unless the endpoint's precheck passes
/// and the listening process belongs to this user), sends `request` over HTTP/1.1 and hands
/// the body to `on_body` as it arrives, with no size limit and no time-out. The status and
/// headers are not judged. Fails with the error's text when the request cannot be sent or the
/// connection ends before a response head; after the head, a read failure is reported in
/// `ExchangeEnd::body_error`. The sink runs on one strand, never two pieces at once.
boost::asio::awaitable<std::expected<ExchangeEnd, std::string>> exchange_with_agent(
    const AgentEndpoint& endpoint, AgentRequest request, BodySink on_body,
    std::shared_ptr<ExchangeInterrupt> interrupt = nullptr);

}  // namespace devodiz::agent_client
