#pragma once

#include "runtime/runtime.hpp"

#include <boost/asio/awaitable.hpp>

#include <chrono>
#include <string>

namespace devodiz::commands::system_health {

/// The longest one presence probe may take.
inline constexpr std::chrono::milliseconds k_probe_limit{2000};

/// Whether `which <tool>` (found on the shell's PATH) exits with status 0 within the probe
/// limit. Failing to start, another status, a signal and the limit all read as not installed;
/// a probe past the limit is killed and reaped, never left behind.
boost::asio::awaitable<bool> check_binary(runtime::Runtime& runtime, std::string tool);

}  // namespace devodiz::commands::system_health
