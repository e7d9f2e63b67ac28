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

boost::asio::awaitable<std::optional<DeviceResult>> run_device_command(
    const DeviceCommandTable& table, DeviceContext context, std::string name, nlohmann::json args) {
    const auto found = table.find(name);
    if (found == table.end()) {
        co_return std::nullopt;
    }
    co_return co_await found->second(std::move(context), std::move(args));
}

}  // namespace devodiz::commands
