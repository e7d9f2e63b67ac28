#include "commands/display/registry.hpp"

#include "commands/device_options.hpp"
#include "commands/linux_native/dbus/bus_work.hpp"
#include "commands/linux_native/login1/backlight_device.hpp"
#include "commands/linux_native/login1/brightness_write.hpp"
#include "runtime/runtime.hpp"

#include <algorithm>

namespace devodiz::commands::display {
namespace {

constexpr std::int64_t k_default_level = 50;  // %

}  // namespace

// Sets the backlight to the integer option `level` percent (default 50, clamped to 0..100),
// directly through sysfs or, when the attribute is not writable, through logind. Answers
// "Brightness set to N%" with `data` {"level": N}, or success false with the reason. Changes
// are written in the order they were asked for; one overtaken by a newer change writes nothing
// and says it was replaced.
DeviceTask display_set_brightness(DeviceContext context, nlohmann::json args) {
    const std::int64_t level =
        std::clamp<std::int64_t>(integer_option(args, "level").value_or(k_default_level), 0, 100);
    // Taken before the first wait, so the order is the one the changes were asked in.
    const auto ticket = linux_native::login1::brightness_order().ask();
    // The attribute on the backlight lane; the fallback to logind on its own lane and deadline,
    // so a logind that hangs never holds up the reads of the level.
    linux_native::login1::BrightnessTarget target;
    auto writing = [dir = linux_native::login1::backlight_class_dir(context.seams.backlight_dir),
                    level, ticket, &target] {
        return linux_native::login1::write_brightness(dir, level, ticket, target);
    };
    std::optional<linux_native::dbus::Native> written =
        co_await context.runtime.spawn_blocking(runtime::Lane::backlight, writing);
    if (written) {
        co_return written->to_record();
    }
    const linux_native::dbus::BusWork asking = [&target, level,
                                                ticket](linux_native::dbus::SystemBus& bus) {
        return linux_native::login1::set_brightness_through_logind(bus, target, level, ticket);
    };
    co_return (co_await linux_native::dbus::with_system_bus(context.runtime,
                                                            linux_native::login1::k_logind, asking))
        .to_record();
}

}  // namespace devodiz::commands::display
