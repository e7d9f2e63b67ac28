#include "commands/device_command.hpp"

#include "commands/audio/registry.hpp"
#include "commands/bluetooth/registry.hpp"
#include "commands/display/registry.hpp"
#include "commands/maps/registry.hpp"
#include "commands/network/registry.hpp"
#include "commands/power/registry.hpp"
#include "commands/system_health/registry.hpp"
#include "commands/window/registry.hpp"

namespace devodiz::commands {

const DeviceCommandTable& device_commands() {
    static const DeviceCommandTable table = [] {
        DeviceCommandTable t;
        // Each area adds its commands here through its own registry function.
        audio::add_audio_commands(t);
        bluetooth::register_bluetooth_commands(t);
        display::register_display_commands(t);
        maps::register_maps_commands(t);
        network::register_network_commands(t);
        power::register_power_commands(t);
        system_health::add_system_health_commands(t);
        window::register_window_commands(t);
        return t;
    }();
    return table;
}

}  // namespace devodiz::commands
