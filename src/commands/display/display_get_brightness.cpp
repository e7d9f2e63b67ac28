#include "commands/display/registry.hpp"

#include "commands/linux_native/login1/backlight_device.hpp"
#include "commands/linux_native/login1/brightness_level.hpp"
#include "runtime/runtime.hpp"

namespace devodiz::commands::display {

// The backlight's level in percent: "Brightness: N%" with `data` {"level": N}, or success
// false with "No backlight device found". Ignores `args`; reads files only.
DeviceTask display_get_brightness(DeviceContext context, nlohmann::json) {
    auto reading = [dir = linux_native::login1::backlight_class_dir(context.seams.backlight_dir)] {
        return linux_native::login1::read_backlight(dir);
    };
    const auto device = co_await context.runtime.spawn_blocking(runtime::Lane::backlight, reading);
    if (!device) {
        co_return device_response(false, "No backlight device found");
    }
    const std::int32_t percent =
        linux_native::login1::brightness_percent(device->brightness, device->maximum);
    co_return device_response(true, "Brightness: " + std::to_string(percent) + "%",
                              nlohmann::json{{"level", percent}});
}

}  // namespace devodiz::commands::display
