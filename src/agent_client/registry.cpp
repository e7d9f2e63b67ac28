#include "agent_client/registry.hpp"

#include "agent_client/forwarding.hpp"
#include "agent_client/page_forwards.hpp"
#include "agent_client/shell_agent_endpoint.hpp"
#include "agent_client/stream_cancellations.hpp"

#include <memory>

namespace devodiz::agent_client {

namespace {

constexpr const char* k_state_missing = "the agent link's stream state is not set up";

}  // namespace

void manage_agent_link_state(framework::AppBuilder& builder) {
    builder.manage(std::make_shared<StreamCancellations>());
    auto pages = std::make_shared<PageForwards>();
    builder.manage(pages);
    builder.on_page_left([pages](const std::string& label) { pages->page_left(label); });
}

boost::asio::awaitable<std::expected<std::string, std::string>> proxy_http_request(
    framework::AppHandle app, std::string page, std::string method, std::string endpoint,
    std::optional<std::string> body, std::optional<std::string> request_id) {
    auto cancellations = app.state<StreamCancellations>();
    auto pages = app.state<PageForwards>();
    if ((request_id && !cancellations) || !pages) {
        co_return std::unexpected(k_state_missing);
    }
    auto interrupt = std::make_shared<ExchangeInterrupt>();
    const auto membership = pages->join(page, interrupt);
    co_return co_await forward_request(
        shell_agent_endpoint(), std::move(method), std::move(endpoint), std::move(body),
        request_id ? cancellations.get() : nullptr, std::move(request_id), std::move(interrupt));
}

boost::asio::awaitable<std::expected<void, std::string>> proxy_http_stream(
    framework::AppHandle app, std::string page, std::string method, std::string endpoint,
    std::optional<std::string> body, std::optional<std::string> stream_id,
    framework::Channel on_chunk) {
    auto cancellations = app.state<StreamCancellations>();
    auto pages = app.state<PageForwards>();
    if (!cancellations || !pages) {
        co_return std::unexpected(k_state_missing);
    }
    auto interrupt = std::make_shared<ExchangeInterrupt>();
    const auto membership = pages->join(page, interrupt);
    // A page that is gone cannot take the piece, and one that refused a piece would get an
    // answer with a hole: either ends the stream. Named first: g++ 12 destroys the captures of
    // a lambda written inside a co_await expression twice.
    auto forward_piece = [on_chunk](std::string piece) {
        return on_chunk.send_text(std::move(piece));
    };
    co_return co_await forward_stream(shell_agent_endpoint(), *cancellations, std::move(method),
                                      std::move(endpoint), std::move(body), std::move(stream_id),
                                      std::move(forward_piece), std::move(interrupt));
}

void cancel_http_stream(framework::AppHandle app, const std::string& stream_id) {
    if (auto cancellations = app.state<StreamCancellations>()) {
        cancellations->cancel(stream_id);
    }
}

}  // namespace devodiz::agent_client
