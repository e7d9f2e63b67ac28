#include "commands/device_command.hpp"

namespace devodiz::commands {

const DeviceCommandTable& device_commands() {
    static const DeviceCommandTable table = [] {
        DeviceCommandTable t;
        // Each area adds its commands here through its own registry function.
        return t;
    }();
    return table;
}

}  // namespace devodiz::commands
