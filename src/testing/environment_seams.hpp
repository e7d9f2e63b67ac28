#pragma once

#include "commands/device_seams.hpp"

#include <chrono>
#include <optional>

namespace devodiz::testing {

/// The device commands' stand-ins the harness names in the environment, read now:
/// DEVODIZ_TEST_BACKLIGHT_DIR (a backlight tree), DEVODIZ_TEST_PROBE_HOST and
/// DEVODIZ_TEST_PROBE_PORT (a local listener for `connection_test`) and
/// DEVODIZ_TEST_DOWNLOAD_STALL_SECONDS (a shorter download stall time, at least 1 s). An unset
/// or empty variable leaves its field empty.
commands::DeviceSeams device_seams_from_environment();

/// The request stall time in DEVODIZ_TEST_REQUEST_STALL_MS (milliseconds), none when that is
/// unset or empty.
std::optional<std::chrono::steady_clock::duration> request_stall_from_environment();

/// An application's managed state that reads `device_seams_from_environment` at each call.
commands::DeviceSeamSource device_seams_at_each_call();

}  // namespace devodiz::testing
