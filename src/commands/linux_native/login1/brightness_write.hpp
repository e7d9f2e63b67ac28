#pragma once

#include "commands/linux_native/dbus/bus_work.hpp"
#include "commands/linux_native/dbus/native.hpp"
#include "commands/linux_native/dbus/system_bus.hpp"
#include "commands/linux_native/login1/brightness_order.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace devodiz::commands::linux_native::login1 {

/// The backlight to set and its raw level, for the request to logind.
struct BrightnessTarget {
    std::string device;
    std::uint32_t raw = 0;
};

/// Sets the backlight of `class_dir` chosen by `read_backlight` to `level` percent (0..100) by
/// writing the raw level to its `brightness` attribute. Answers the success, or "No backlight
/// device found"; answers none when the write failed for any reason, with `target` filled for
/// `set_brightness_through_logind`. The answer names the level, never the raw value. The write
/// keeps the order of `ticket` (`brightness_order`): a change that a newer one has overtaken
/// answers that it was replaced and writes nothing. Blocking (sysfs): use from the backlight
/// lane.
std::optional<dbus::Native> write_brightness(const std::filesystem::path& class_dir,
                                             std::int64_t level, BrightnessOrder::Ticket ticket,
                                             BrightnessTarget& target);

/// logind's calls run on their own lane under their own deadline, so a logind that hangs never
/// holds up the reads of the level.
inline constexpr dbus::BusArea k_logind{runtime::Lane::logind, runtime::k_logind_deadline};

/// Asks logind to set `target` for the caller's session, in the order of `ticket` as
/// `write_brightness` does; the answer names `level`, and on failure only logind's error.
/// Blocking on the bus: use through the logind bus work (`k_logind`).
dbus::Native set_brightness_through_logind(dbus::SystemBus& bus, const BrightnessTarget& target,
                                           std::int64_t level, BrightnessOrder::Ticket ticket);

}  // namespace devodiz::commands::linux_native::login1
