#include "commands/display/display_get_brightness.hpp"

#include "commands/linux_native/login1/backlight_device.hpp"
#include "commands/linux_native/login1/brightness_level.hpp"
#include "runtime/runtime.hpp"

namespace devodiz::commands::display {

DeviceTask display_get_brightness(DeviceContext context, nlohmann::json) {
    const auto device = co_await context.runtime.spawn_blocking(runtime::Lane::backlight,
                                                                linux_native::read_backlight);
    if (!device) {
        co_return device_response(false, "No backlight device found");
    }
    const std::int32_t percent =
        linux_native::login1::brightness_percent(device->brightness, device->maximum);
    co_return device_response(true, "Brightness: " + std::to_string(percent) + "%",
                              nlohmann::json{{"level", percent}});
}

}  // namespace devodiz::commands::display
