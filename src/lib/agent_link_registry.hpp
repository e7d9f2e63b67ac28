#pragma once

#include "commands/bridge_command.hpp"
#include "lib/agent_link_commands.hpp"

namespace devodiz::lib {

// The arguments the agent link's commands decode, in order.
namespace agent_link_args {
using enum commands::ArgType;
inline constexpr commands::ArgSpec request[] = {
    {"method", Text}, {"endpoint", Text}, {"body", OptionalText}, {"requestId", OptionalText}};
inline constexpr commands::ArgSpec stream[] = {{"method", Text},
                                               {"endpoint", Text},
                                               {"body", OptionalText},
                                               {"streamId", OptionalText},
                                               {"onChunk", Channel}};
inline constexpr commands::ArgSpec stream_id[] = {{"streamId", Text}};
}  // namespace agent_link_args

/// The agent link's commands, sorted by name. A request and a stream wait for the agent and run
/// as tasks; cancelling answers at once on the main thread.
inline constexpr commands::CommandRow k_agent_link_commands[] = {
    {"cancel_http_stream", commands::CommandMode::Sync, agent_link_args::stream_id,
     cancel_http_stream},
    {"proxy_http_request", commands::CommandMode::Async, agent_link_args::request,
     proxy_http_request},
    {"proxy_http_stream", commands::CommandMode::Async, agent_link_args::stream, proxy_http_stream},
};
static_assert(commands::well_formed(k_agent_link_commands));

}  // namespace devodiz::lib
