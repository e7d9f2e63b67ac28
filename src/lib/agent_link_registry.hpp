#pragma once

#include "bridge/host_command.hpp"

namespace devodiz::lib {

// The arguments the agent link's commands decode, in order.
namespace agent_link_args {
using enum bridge::ArgType;
inline constexpr bridge::ArgSpec request[] = {
    {"method", Text}, {"endpoint", Text}, {"body", OptionalText}, {"requestId", OptionalText}};
inline constexpr bridge::ArgSpec stream[] = {{"method", Text},
                                             {"endpoint", Text},
                                             {"body", OptionalText},
                                             {"streamId", OptionalText},
                                             {"onChunk", Channel}};
inline constexpr bridge::ArgSpec stream_id[] = {{"streamId", Text}};
}  // namespace agent_link_args

/// The interface's agent link over the agent's socket, sorted by name (see
/// agent_client/registry.hpp for each one's answers and errors). A request and a stream wait
/// for the agent and run as tasks; cancelling answers at once on the main thread.
// clang-format off
#define DEVODIZ_AGENT_LINK_COMMANDS(row)                      \
    row(cancel_http_stream, main, agent_link_args::stream_id) \
    row(proxy_http_request, task, agent_link_args::request)   \
    row(proxy_http_stream, task, agent_link_args::stream)
// clang-format on

DEVODIZ_AGENT_LINK_COMMANDS(DEVODIZ_HOST_HANDLER)
inline constexpr bridge::CommandRow k_agent_link_commands[] = {
    DEVODIZ_AGENT_LINK_COMMANDS(DEVODIZ_HOST_ROW)};
static_assert(bridge::well_formed(k_agent_link_commands));

}  // namespace devodiz::lib
