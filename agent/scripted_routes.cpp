#include "scripted_routes.hpp"

#include <string_view>

namespace devodiz::agent {
namespace {

using nlohmann::json;

constexpr std::string_view k_tool_path = "/execute_tool";

bool matches(const ScriptedAnswer& answer, const Request& request,
             const std::optional<std::string>& tool) {
    if (answer.method != request.method) {
        return false;
    }
    if (answer.tool && answer.tool != tool) {
        return false;
    }
    const bool with_query = answer.path.find('?') != std::string::npos;
    return (with_query ? request.target : request.path) == answer.path;
}

}  // namespace

std::expected<ScriptedAnswer, std::string> ScriptedRoutes::parse(const json& body) {
    ScriptedAnswer answer;
    if (!body.contains("method") || !body["method"].is_string() ||
        body["method"].get_ref<const std::string&>().empty()) {
        return std::unexpected("\"method\" must be a non-empty text");
    }
    answer.method = body["method"].get<std::string>();
    if (!body.contains("path") || !body["path"].is_string() ||
        !body["path"].get_ref<const std::string&>().starts_with("/")) {
        return std::unexpected("\"path\" must be a text that starts with \"/\"");
    }
    answer.path = body["path"].get<std::string>();
    if (answer.path.starts_with("/_test/")) {
        return std::unexpected("the test controls cannot be scripted");
    }
    if (body.contains("tool")) {
        if (!body["tool"].is_string() || body["tool"].get_ref<const std::string&>().empty()) {
            return std::unexpected("\"tool\" must be a non-empty text");
        }
        if (answer.method != "POST" || answer.path != k_tool_path) {
            return std::unexpected("\"tool\" goes only with POST " + std::string(k_tool_path));
        }
        answer.tool = body["tool"].get<std::string>();
    }
    const int status = body.value("status", 200);
    if (status < 100 || status > 999) {
        return std::unexpected("\"status\" must lie between 100 and 999");
    }
    answer.status = static_cast<unsigned>(status);
    if (body.contains("json") && body.contains("text")) {
        return std::unexpected("give \"json\" or \"text\", not both");
    }
    if (body.contains("json")) {
        answer.body = body["json"].dump();
    } else if (body.contains("text")) {
        if (!body["text"].is_string()) {
            return std::unexpected("\"text\" must be a text");
        }
        answer.body = body["text"].get<std::string>();
        answer.content_type = "text/plain; charset=utf-8";
    }
    const int delay = body.value("delay_ms", 0);
    if (delay < 0) {
        return std::unexpected("\"delay_ms\" must not be negative");
    }
    answer.delay = std::chrono::milliseconds(delay);
    answer.drop = body.value("drop", false);
    const int times = body.value("times", 1);
    if (times < 1) {
        return std::unexpected("\"times\" must be 1 or more");
    }
    answer.times = static_cast<unsigned>(times);
    return answer;
}

std::expected<void, std::string> ScriptedRoutes::add(ScriptedAnswer answer) {
    if (answers_.size() >= k_max_answers) {
        return std::unexpected("too many scripted answers queued (at most " +
                               std::to_string(k_max_answers) + ")");
    }
    answers_.push_back(std::move(answer));
    return {};
}

std::optional<Response> ScriptedRoutes::take(const Request& request,
                                             const std::optional<std::string>& tool) {
    for (auto it = answers_.begin(); it != answers_.end(); ++it) {
        if (!matches(*it, request, tool)) {
            continue;
        }
        Response response{.status = it->status,
                          .content_type = it->content_type,
                          .body = it->body,
                          .delay = it->delay,
                          .drop = it->drop};
        if (--it->times == 0) {
            answers_.erase(it);
        }
        return response;
    }
    return std::nullopt;
}

}  // namespace devodiz::agent
