#include "testing/environment_seams.hpp"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace devodiz::testing {
namespace {

// The variable's value, or none when it is unset or empty.
std::optional<std::string> variable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') {
        return std::nullopt;
    }
    return std::string(value);
}

}  // namespace

commands::DeviceSeams device_seams_from_environment() {
    commands::DeviceSeams seams;
    if (auto dir = variable("DEVODIZ_TEST_BACKLIGHT_DIR")) {
        seams.backlight_dir = *dir;
    }
    seams.probe_host = variable("DEVODIZ_TEST_PROBE_HOST").value_or("");
    seams.probe_port = variable("DEVODIZ_TEST_PROBE_PORT").value_or("");
    if (auto stall = variable("DEVODIZ_TEST_DOWNLOAD_STALL_SECONDS")) {
        seams.download_stall_time =
            std::chrono::seconds(std::max(1L, std::strtol(stall->c_str(), nullptr, 10)));
    }
    return seams;
}

std::optional<std::chrono::steady_clock::duration> request_stall_from_environment() {
    auto value = variable("DEVODIZ_TEST_REQUEST_STALL_MS");
    if (!value) {
        return std::nullopt;
    }
    return std::chrono::milliseconds(std::stol(*value));
}

commands::DeviceSeamSource device_seams_at_each_call() {
    return commands::DeviceSeamSource{device_seams_from_environment};
}

}  // namespace devodiz::testing
