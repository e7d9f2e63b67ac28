#pragma once

#include "http_types.hpp"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstddef>
#include <deque>
#include <expected>
#include <optional>
#include <string>

namespace devodiz::agent {

/// A test's answer for one route, given `times` times before the built-in answer returns. With
/// `tool` it answers only `POST /execute_tool` calls of that tool.
struct ScriptedAnswer {
    std::string method;
    std::string path;  // matched against the whole target when it holds a query
    std::optional<std::string> tool;
    unsigned status = 200;
    std::string content_type = "application/json";
    std::string body;
    std::chrono::milliseconds delay{0};
    bool drop = false;
    unsigned times = 1;
};

/// The answers tests queue per route, oldest first.
class ScriptedRoutes {
  public:
    /// A test that scripts more than this has lost count; refusing keeps the agent's memory flat.
    static constexpr std::size_t k_max_answers = 1024;

    /// Reads {method, path, tool, status, json|text, delay_ms, drop, times}; an error names the
    /// field.
    static std::expected<ScriptedAnswer, std::string> parse(const nlohmann::json& body);

    std::expected<void, std::string> add(ScriptedAnswer answer);
    /// The first queued answer for the request (which calls `tool`, if any), used up once; none
    /// when nothing matches.
    std::optional<Response> take(const Request& request, const std::optional<std::string>& tool);
    /// Forgets every answer still queued, for a test that scripted more than it needed.
    void clear() { answers_.clear(); }

  private:
    std::deque<ScriptedAnswer> answers_;
};

}  // namespace devodiz::agent
