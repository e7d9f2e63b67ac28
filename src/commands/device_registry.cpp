#include "commands/device_areas.hpp"
#include "commands/device_command.hpp"

namespace devodiz::commands {

const DeviceCommandTable& device_commands() {
    static const DeviceCommandTable table = [] {
        DeviceCommandTable t;
        for (const DeviceArea& area : k_device_areas) {
            for (const DeviceRow& row : area.rows) {
                t.emplace(std::string(row.name), row.run);
            }
        }
        return t;
    }();
    return table;
}

}  // namespace devodiz::commands
