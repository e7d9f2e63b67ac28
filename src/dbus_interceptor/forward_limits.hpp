#pragma once

#include <chrono>
#include <cstddef>

namespace devodiz::dbus_interceptor {

/// Forwards talking to the agent at once, each on a connection of its own. A hung agent holds
/// each of them until its answer limit, so this also bounds the descriptors it can take.
inline constexpr std::size_t k_forwards_in_flight = 8;

/// Notifications waiting for a free forward, in arrival order. A burst beyond this while the
/// agent does not answer loses its oldest waiting notifications: the newest matter most.
inline constexpr std::size_t k_waiting_forwards = 256;

/// The agent's answer is never used; an agent that takes the request and then says nothing
/// must not keep the forward (and its connection) for ever.
inline constexpr std::chrono::seconds k_forward_answer_limit{30};

}  // namespace devodiz::dbus_interceptor
