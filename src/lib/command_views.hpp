#pragma once

// The bridge's command table as a view of the area tables: every host area's commands followed
// by every area's device commands that the interface may call.

#include "bridge/host_command.hpp"
#include "commands/device_command.hpp"
#include "lib/command_table.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>

namespace devodiz::lib {

/// What every device command takes: its options as one JSON value.
inline constexpr ArgSpec k_device_args[] = {{"args", ArgType::Json}};

/// An area's bridge commands that are not device commands: its table of rows.
using HostArea = std::span<const bridge::CommandRow>;

/// How many commands a table of the `host` areas' rows and `areas`' bridge rows has.
constexpr std::size_t command_count(std::span<const HostArea> host,
                                    std::span<const commands::DeviceArea> areas) {
    std::size_t count = 0;
    for (const HostArea rows : host) {
        count += rows.size();
    }
    for (const auto& area : areas) {
        count += std::ranges::count(area.rows, true, &commands::DeviceRow::on_bridge);
    }
    return count;
}

/// The command table of the `host` areas' rows, area by area, followed by the bridge rows of
/// `areas`; `Count` is `command_count(host, areas)`.
template <std::size_t Count>
constexpr std::array<CommandSpec, Count> join_commands(
    std::span<const HostArea> host, std::span<const commands::DeviceArea> areas) {
    std::array<CommandSpec, Count> table{};
    std::size_t next = 0;
    for (const HostArea rows : host) {
        for (const auto& row : rows) {
            table[next++] = CommandSpec{row.name, row.mode, row.args};
        }
    }
    for (const auto& area : areas) {
        for (const auto& row : area.rows) {
            if (row.on_bridge) {
                table[next++] = CommandSpec{row.name, CommandMode::Async, k_device_args, true};
            }
        }
    }
    return table;
}

/// Whether no two commands of `table` share a name.
template <std::size_t Count>
constexpr bool names_unique(std::array<CommandSpec, Count> table) {
    std::ranges::sort(table, {}, &CommandSpec::name);
    return std::ranges::adjacent_find(table, {}, &CommandSpec::name) == table.end();
}

}  // namespace devodiz::lib
