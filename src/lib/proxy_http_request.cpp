#include "agent_client/registry.hpp"
#include "lib/agent_link_registry.hpp"

namespace devodiz::lib {

boost::asio::awaitable<bridge::CommandResult> proxy_http_request(bridge::CommandCall call) {
    auto answer = co_await agent_client::proxy_http_request(
        call.app, call.webview_label, call.args.text("method"), call.args.text("endpoint"),
        call.args.optional_text("body"), call.args.optional_text("requestId"));
    if (!answer) {
        co_return std::unexpected(std::move(answer.error()));
    }
    co_return nlohmann::ordered_json(std::move(*answer));
}

}  // namespace devodiz::lib
