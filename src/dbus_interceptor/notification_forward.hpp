#pragma once

#include "uds/agent_endpoint.hpp"

#include <boost/asio/awaitable.hpp>

#include <functional>
#include <string>

namespace devodiz::dbus_interceptor {

/// Posts `record_text` to the agent's "/api/notifications/notify" on a connection of its own and
/// ends at the first sign of an answer, which is not read, or after the answer limit. `on_sent` is
/// called once the request is written (not when it fails earlier). A failure is logged and the
/// notification is lost; nothing is retried.
boost::asio::awaitable<void> forward_notification(uds::AgentEndpoint agent, std::string record_text,
                                                  std::function<void()> on_sent = nullptr);

}  // namespace devodiz::dbus_interceptor
