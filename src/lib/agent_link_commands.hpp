#pragma once

#include "commands/bridge_command.hpp"

#include <boost/asio/awaitable.hpp>

namespace devodiz::lib {

// The interface's agent link, over the agent's socket (see uds/registry.hpp for each one's
// answers and errors).
boost::asio::awaitable<commands::CommandResult> proxy_http_request(commands::CommandCall call);
boost::asio::awaitable<commands::CommandResult> proxy_http_stream(commands::CommandCall call);
commands::CommandResult cancel_http_stream(const commands::CommandCall& call);

}  // namespace devodiz::lib
