#pragma once

#include "agent_client/agent_endpoint.hpp"

#include <boost/asio/awaitable.hpp>

#include <string>

namespace devodiz::dbus_interceptor {

/// Posts `record_text` to the agent's "/api/notifications/notify" on a connection of its own and
/// ends at the first sign of an answer, which is not read, or after the answer limit. A failure
/// is logged and the notification is lost; nothing is retried.
boost::asio::awaitable<void> forward_notification(agent_client::AgentEndpoint agent,
                                                  std::string record_text);

}  // namespace devodiz::dbus_interceptor
