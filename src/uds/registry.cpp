#include "uds/registry.hpp"

#include "uds/forwarding.hpp"
#include "uds/shell_agent_endpoint.hpp"
#include "uds/stream_cancellations.hpp"

#include <memory>

namespace devodiz::uds {

void manage_agent_link_state(framework::AppBuilder& builder) {
    builder.manage(std::make_shared<StreamCancellations>());
}

boost::asio::awaitable<std::expected<std::string, std::string>> proxy_http_request(
    framework::AppHandle app, std::string method, std::string endpoint,
    std::optional<std::string> body, std::optional<std::string> request_id) {
    auto cancellations = app.state<StreamCancellations>();
    if (request_id && !cancellations) {
        co_return std::unexpected("the agent link's stream state is not set up");
    }
    co_return co_await forward_request(
        shell_agent_endpoint(), std::move(method), std::move(endpoint), std::move(body),
        request_id ? cancellations.get() : nullptr, std::move(request_id));
}

boost::asio::awaitable<std::expected<void, std::string>> proxy_http_stream(
    framework::AppHandle app, std::string method, std::string endpoint,
    std::optional<std::string> body, std::optional<std::string> stream_id,
    framework::Channel on_chunk) {
    auto cancellations = app.state<StreamCancellations>();
    if (!cancellations) {
        co_return std::unexpected("the agent link's stream state is not set up");
    }
    // A page that is gone cannot take the piece; the stream goes on regardless. Named first:
    // g++ 12 destroys the captures of a lambda written inside a co_await expression twice.
    auto forward_piece = [on_chunk](std::string piece) { on_chunk.send_text(piece); };
    co_return co_await forward_stream(shell_agent_endpoint(), *cancellations, std::move(method),
                                      std::move(endpoint), std::move(body), std::move(stream_id),
                                      std::move(forward_piece));
}

void cancel_http_stream(framework::AppHandle app, const std::string& stream_id) {
    if (auto cancellations = app.state<StreamCancellations>()) {
        cancellations->cancel(stream_id);
    }
}

}  // namespace devodiz::uds
