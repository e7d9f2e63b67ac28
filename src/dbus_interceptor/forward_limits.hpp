#pragma once

#include <chrono>
#include <cstddef>

namespace devodiz::dbus_interceptor {

/// Notifications waiting for a free forward, in arrival order. A burst beyond this while the
/// agent does not answer loses its oldest waiting notifications: the newest matter most.
inline constexpr std::size_t k_waiting_forwards = 256;

/// The agent's answer is never used, only waited for: the next notification goes out once it
/// has come. An agent that takes the request and then says nothing must not keep the forward
/// (and every notification behind it) for ever.
inline constexpr std::chrono::seconds k_forward_answer_limit{30};

}  // namespace devodiz::dbus_interceptor
