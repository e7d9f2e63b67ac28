#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace devodiz::agent_client {

/// True for the agent's keep-alive lines, which carry `"type": "heartbeat"` or
/// `"type":"heartbeat"` somewhere in them.
bool is_heartbeat_line(std::string_view line);

/// Cuts one connection's event-stream body into event lines. Lines are split on the line-feed
/// byte before decoding, so a character split across network reads arrives intact; each line is
/// then decoded (invalid bytes become U+FFFD) and trimmed. Blank and keep-alive lines are dropped.
/// Text after the last line feed waits for the next bytes and is lost with the splitter.
class EventLineSplitter {
  public:
    using LineSink = std::function<void(std::string line)>;

    /// Adds body bytes and hands every finished event line to `sink`, in order.
    void feed(std::string_view bytes, const LineSink& sink);

  private:
    std::string partial_;  // bytes of a line whose line feed has not arrived; no length limit
};

}  // namespace devodiz::agent_client
