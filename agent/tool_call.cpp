#include "tool_call.hpp"

#include <nlohmann/json.hpp>

namespace devodiz::agent {

std::optional<std::string> called_tool(const Request& request) {
    if (request.method != "POST" || request.path != "/execute_tool") {
        return std::nullopt;
    }
    const auto body = nlohmann::json::parse(request.body, nullptr, false);
    if (!body.is_object() || !body.contains("tool_name") || !body["tool_name"].is_string()) {
        return std::nullopt;
    }
    return body["tool_name"].get<std::string>();
}

}  // namespace devodiz::agent
