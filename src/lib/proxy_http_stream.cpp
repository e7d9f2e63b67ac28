#include "agent_client/registry.hpp"
#include "lib/agent_link_registry.hpp"

namespace devodiz::lib {

boost::asio::awaitable<bridge::CommandResult> proxy_http_stream(bridge::CommandCall call) {
    auto ended = co_await agent_client::proxy_http_stream(
        call.app, call.webview_label, call.args.text("method"), call.args.text("endpoint"),
        call.args.optional_text("body"), call.args.optional_text("streamId"),
        call.args.channel("onChunk"));
    if (!ended) {
        co_return std::unexpected(std::move(ended.error()));
    }
    co_return nlohmann::ordered_json();
}

}  // namespace devodiz::lib
