#include "server/handle_request.hpp"

#include "server/request_args.hpp"

#include <exception>

namespace devodiz::server {
namespace {

ApiResponse refusal(unsigned status, std::string_view text) {
    return ApiResponse{.status = status, .json = false, .body = std::string(text)};
}

// The path of a request target as sent, without its query. An absolute-form target
// ("http://localhost/x") gives the path after its authority.
std::string_view request_path(std::string_view target) {
    if (!target.starts_with('/')) {
        if (const auto scheme_end = target.find("://"); scheme_end != std::string_view::npos) {
            const auto slash = target.find('/', scheme_end + 3);
            target = slash == std::string_view::npos ? std::string_view("/") : target.substr(slash);
        }
    }
    return target.substr(0, target.find('?'));
}

std::string error_object_text(const std::string& message) {
    const nlohmann::json error = {{"message", message}, {"success", false}};
    return error.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

boost::asio::awaitable<ApiResponse> handle_request(const ApiService& service, ApiRequest request) {
    const std::string_view path = request_path(request.target);
    if (request.method != "POST") {
        co_return refusal(405, "Method not allowed");
    }

    std::optional<std::string> body;
    try {
        body = co_await request.read_body();
    } catch (const std::exception&) {
        body.reset();
    }
    if (!body) {
        co_return refusal(400, "Bad request");
    }
    nlohmann::json args = parse_args(*body);
    body.reset();

    const std::optional<std::string_view> command = service.find_route(path);
    if (!command) {
        co_return refusal(404, "Not found");
    }

    CommandOutcome outcome;
    try {
        // Awaited inside the request's task: a long command only suspends that task. Spawning it
        // apart would cost a hop to another thread on every request for nothing.
        outcome = co_await service.run_command(*command, std::move(args));
    } catch (const std::exception& e) {
        outcome = std::unexpected(std::string(e.what()));
    }
    if (outcome) {
        co_return ApiResponse{.status = 200, .json = true, .body = std::move(*outcome)};
    }
    co_return ApiResponse{.status = 500, .json = true, .body = error_object_text(outcome.error())};
}

}  // namespace devodiz::server
