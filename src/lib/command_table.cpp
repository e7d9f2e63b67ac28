#include "lib/command_table.hpp"

#include "browser/registry.hpp"
#include "commands/device_areas.hpp"
#include "lib/agent_link_registry.hpp"
#include "lib/command_views.hpp"
#include "lib/host_registry.hpp"
#include "pty/registry.hpp"
#include "toplevels/registry.hpp"
#include "voice/commands/registry.hpp"

#include <algorithm>
#include <array>

namespace devodiz::lib {
namespace {

constexpr HostArea k_host_areas[] = {k_host_commands,     k_agent_link_commands,
                                     browser::k_commands, toplevels::k_commands,
                                     voice::k_commands,   pty::k_commands};

constexpr auto k_commands =
    join_commands<command_count({}, k_host_areas, commands::k_device_areas)>(
        {}, k_host_areas, commands::k_device_areas);

static_assert(std::size(k_commands) == 81);
static_assert(names_unique(k_commands), "every command is named once");
static_assert(std::ranges::count(k_commands, CommandMode::Sync, &CommandSpec::mode) == 26);

}  // namespace

std::span<const CommandSpec> command_specs() {
    return k_commands;
}

const CommandSpec* find_command_spec(std::string_view name) {
    for (const auto& table_entry : k_commands) {
        if (table_entry.name == name) {
            return &table_entry;
        }
    }
    return nullptr;
}

}  // namespace devodiz::lib
