#include "agent_client/registry.hpp"
#include "lib/agent_link_registry.hpp"

namespace devodiz::lib {

bridge::CommandResult cancel_http_stream(const bridge::CommandCall& call) {
    agent_client::cancel_http_stream(call.app, call.args.text("streamId"));
    return nlohmann::ordered_json();
}

}  // namespace devodiz::lib
