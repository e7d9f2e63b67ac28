#include "lib/agent_link_commands.hpp"

#include "uds/registry.hpp"

namespace devodiz::lib {

using commands::CommandCall;
using commands::CommandResult;

boost::asio::awaitable<CommandResult> proxy_http_request(CommandCall call) {
    auto answer = co_await uds::proxy_http_request(
        call.app, call.args.text("method"), call.args.text("endpoint"),
        call.args.optional_text("body"), call.args.optional_text("requestId"));
    if (!answer) {
        co_return std::unexpected(std::move(answer.error()));
    }
    co_return nlohmann::ordered_json(std::move(*answer));
}

boost::asio::awaitable<CommandResult> proxy_http_stream(CommandCall call) {
    auto ended = co_await uds::proxy_http_stream(
        call.app, call.args.text("method"), call.args.text("endpoint"),
        call.args.optional_text("body"), call.args.optional_text("streamId"),
        call.args.channel("onChunk"));
    if (!ended) {
        co_return std::unexpected(std::move(ended.error()));
    }
    co_return nlohmann::ordered_json();
}

CommandResult cancel_http_stream(const CommandCall& call) {
    uds::cancel_http_stream(call.app, call.args.text("streamId"));
    return nlohmann::ordered_json();
}

}  // namespace devodiz::lib
