#pragma once

#include "agent_context.hpp"
#include "http_types.hpp"

#include <nlohmann/json.hpp>

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace devodiz::agent {

/// What a route's handler is given: the request, its body read as JSON (an empty object when it
/// has none) and the pattern's `{id}` segments, decoded, in their order.
struct RouteCall {
    AgentContext& context;
    const Request& request;
    const nlohmann::json& body;
    std::vector<std::string> ids;
};

using RouteHandler = Response (*)(RouteCall& call);

/// One route: a method, a path pattern and its handler. A pattern segment `{id}` matches any one
/// non-empty segment, percent-encoded (so an id holding "/" stays one segment); every other
/// segment matches itself only. Routes that read no body (`reads_body` false) answer even when
/// the body is not JSON.
struct Route {
    std::string_view method;
    std::string_view pattern;
    RouteHandler handler;
    bool reads_body = true;
};

/// How a path met a pattern: not at all, with its `{id}` segments decoded, or with an `{id}`
/// segment whose escape is broken.
struct PatternMatch {
    enum class Kind { None, Matched, BrokenEscape } kind = Kind::None;
    std::vector<std::string> ids;
};

PatternMatch match_pattern(std::string_view pattern, std::string_view path);

/// The answer of the first route of `routes` whose pattern and method match. A path that some
/// route matches under another method gets 405, a broken escape 400; none when no pattern
/// matches, so the caller goes on to its next table.
std::optional<Response> dispatch(std::span<const Route> routes, AgentContext& context,
                                 const Request& request, const nlohmann::json& body,
                                 bool body_is_json);

/// The answer helpers every routes file shares: a JSON body (bytes that are not UTF-8 come back
/// as U+FFFD), and the {success: false, message} refusal that most of the API answers with.
Response json_response(unsigned status, const nlohmann::json& body);
Response failure(unsigned status, const std::string& message);
Response ok();

}  // namespace devodiz::agent
