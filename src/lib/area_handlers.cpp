// find_command_handler(): the handlers of every host area's table. With the bridge's command
// table it is made from the same rows (lib/host_areas.hpp); it is the one place that links all
// the areas' handlers, so a program built from a single area (its test hosts) links only that
// area.

#include "lib/command_handlers.hpp"

#include "lib/host_areas.hpp"

namespace devodiz::lib {

const bridge::CommandHandler* find_command_handler(std::string_view name) {
    for (const HostArea rows : k_host_areas) {
        for (const bridge::CommandRow& row : rows) {
            if (row.name == name) {
                return &row.run;
            }
        }
    }
    return nullptr;
}

}  // namespace devodiz::lib
