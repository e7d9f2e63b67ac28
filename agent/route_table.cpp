#include "route_table.hpp"

#include "path_segment.hpp"

namespace devodiz::agent {
namespace {

using nlohmann::json;

constexpr std::string_view k_id_segment = "{id}";

// The next segment of `rest` (which starts after a "/"), and what follows it.
std::string_view next_segment(std::string_view& rest) {
    const auto slash = rest.find('/');
    const std::string_view segment = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    return segment;
}

}  // namespace

PatternMatch match_pattern(std::string_view pattern, std::string_view path) {
    if (!pattern.starts_with('/') || !path.starts_with('/')) {
        return {};
    }
    pattern.remove_prefix(1);
    path.remove_prefix(1);
    PatternMatch match{.kind = PatternMatch::Kind::Matched};
    bool broken = false;
    for (;;) {
        const bool pattern_done = pattern.empty();
        const bool path_done = path.empty();
        const std::string_view want = next_segment(pattern);
        const std::string_view have = next_segment(path);
        if (pattern_done || path_done) {
            if (pattern_done != path_done) {
                return {};
            }
            break;
        }
        if (want == k_id_segment) {
            if (have.empty()) {
                return {};
            }
            auto id = decoded_segment(have);
            broken = broken || !id;
            match.ids.push_back(id.value_or(std::string()));
        } else if (want != have) {
            return {};
        }
    }
    if (broken) {
        return {.kind = PatternMatch::Kind::BrokenEscape};
    }
    return match;
}

std::optional<Response> dispatch(std::span<const Route> routes, AgentContext& context,
                                 const Request& request, const json& body, bool body_is_json) {
    std::string allowed;
    for (const Route& route : routes) {
        PatternMatch match = match_pattern(route.pattern, request.path);
        if (match.kind == PatternMatch::Kind::None) {
            continue;
        }
        if (route.method != request.method) {
            allowed += (allowed.empty() ? "" : ", ") + std::string(route.method);
            continue;
        }
        if (match.kind == PatternMatch::Kind::BrokenEscape) {
            return failure(400, "a segment of " + request.path + " holds a broken escape");
        }
        if (route.reads_body && !body_is_json) {
            return failure(400, "the body is not JSON");
        }
        RouteCall call{context, request, body, std::move(match.ids)};
        return route.handler(call);
    }
    if (!allowed.empty()) {
        return failure(405, request.path + " takes " + allowed);
    }
    return std::nullopt;
}

Response json_response(unsigned status, const json& body) {
    return Response{.status = status,
                    .body = body.dump(-1, ' ', false, json::error_handler_t::replace)};
}

Response failure(unsigned status, const std::string& message) {
    return json_response(status, {{"success", false}, {"message", message}});
}

Response ok() {
    return json_response(200, {{"success", true}});
}

}  // namespace devodiz::agent
