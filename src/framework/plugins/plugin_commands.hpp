#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace devodiz::framework::plugins {

/// One command of a plugin's table: its name after the '|' and what serves it.
template <class Run>
struct PluginCommand {
    std::string_view name;
    Run run;
};

/// The row of `table` named exactly `command` (byte for byte), or nullptr.
template <class Run, std::size_t N>
constexpr const PluginCommand<Run>* find_plugin_command(const PluginCommand<Run> (&table)[N],
                                                        std::string_view command) {
    for (const auto& row : table) {
        if (row.name == command) {
            return &row;
        }
    }
    return nullptr;
}

/// Whether no two rows of `table` share a name.
template <class Run, std::size_t N>
constexpr bool plugin_names_unique(const PluginCommand<Run> (&table)[N]) {
    for (std::size_t i = 0; i < N; ++i) {
        for (std::size_t j = i + 1; j < N; ++j) {
            if (table[i].name == table[j].name) {
                return false;
            }
        }
    }
    return true;
}

/// The rejection of a command the plugin does not offer.
inline std::string plugin_command_missing(std::string_view plugin, std::string_view command) {
    return "Command plugin:" + std::string(plugin) + "|" + std::string(command) + " not found";
}

}  // namespace devodiz::framework::plugins
