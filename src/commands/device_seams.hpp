#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace devodiz::commands {

/// Where a device command may be pointed away from the machine's own devices and the public
/// network. The test build fills it with the harness's stand-ins; the product leaves every field
/// empty, which keeps the machine's paths and the product's limits.
struct DeviceSeams {
    /// In place of "/sys/class/backlight".
    std::filesystem::path backlight_dir;
    /// In place of `connection_test`'s public host and its port 443.
    std::string probe_host;
    std::string probe_port;
    /// In place of the downloads' stall time, so that a test's wait stays short.
    std::optional<std::chrono::seconds> download_stall_time;
};

/// Managed state of an application whose device commands take seams: read for each call, as a
/// call's context is made, so that a harness may change them between calls.
struct DeviceSeamSource {
    std::function<DeviceSeams()> read;
};

}  // namespace devodiz::commands
