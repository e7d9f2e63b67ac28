#pragma once

#include "http_types.hpp"
#include "scripted_routes.hpp"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <deque>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace devodiz::agent {

/// What /health answers: ready, a 200 that is not "ok", no answer, a late "ok", or ok and no
/// answer in turns.
enum class HealthMode { Ok, Starting, Down, Slow, Flapping };

/// Bytes to write, after a pause.
struct TimedBytes {
    std::string bytes;
    std::chrono::milliseconds delay{0};
};

/// A chat answer played instead of the built-in one; with `stall` the answer never ends. With
/// `status` the answer is that status and `body` as a whole reply, without a stream.
struct ChatScript {
    std::vector<TimedBytes> pieces;
    bool stall = false;
    std::optional<unsigned> status;
    std::string body;
};

/// A fixed answer (the echo route, or the next event-stream request).
struct CannedReply {
    unsigned status = 200;
    std::string content_type = "application/json";
    std::string body;
};

/// Every request the agent received, for tests to inspect: method, raw target, headers, body,
/// the tool an `/execute_tool` call names, the wall-clock time of arrival and, when the client
/// hung up first, of that.
class RequestLog {
  public:
    /// Returns the record's id, which stays valid across clears.
    std::uint64_t record(const Request& request);
    void mark_client_closed(std::uint64_t id);
    nlohmann::json to_json() const { return nlohmann::json(records_); }
    void clear() { records_.clear(); }

  private:
    std::vector<nlohmann::json> records_;
    std::uint64_t next_id_ = 1;
};

/// The switches that the test control API sets.
struct TestControls {
    HealthMode health = HealthMode::Ok;
    std::chrono::milliseconds slow_delay{3000};
    unsigned flap_count = 0;
    std::optional<CannedReply> echo;
    std::optional<CannedReply> next_events_reply;
    std::deque<ChatScript> chat_scripts;
    ScriptedRoutes routes;
    RequestLog log;
    /// The folder the file tools work in, standing for "/" and "~"; none: LIST_FILES lists
    /// this machine and the other file tools refuse.
    std::optional<std::filesystem::path> files_root;
};

/// Bytes described in JSON as {"text": "…"} or {"hex": "c3a9"}.
std::expected<std::string, std::string> bytes_from_json(const nlohmann::json& piece_json);
/// A list of {"text"|"hex", "delay_ms"} objects.
std::expected<std::vector<TimedBytes>, std::string> timed_bytes_from_json(
    const nlohmann::json& list);
std::expected<HealthMode, std::string> health_mode_from_text(const std::string& text);
/// The bytes with their first "@STAMP@" replaced by the wall-clock time in microseconds since
/// the epoch, taken as they are written: benchmarks measure delivery latency with it.
std::string stamped(std::string bytes);

}  // namespace devodiz::agent
