#pragma once

#include "lib/command_handlers.hpp"

namespace devodiz::lib {

/// The interface's agent link: proxy_http_request, proxy_http_stream and cancel_http_stream.
void register_agent_link_commands(CommandHandlers& handlers);

}  // namespace devodiz::lib
