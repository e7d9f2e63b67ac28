#pragma once

// What each device command reads out of its `args`: the option names, their JSON types and
// whether the command fails without them. The interface's typed device clients are generated
// from this table (tools/command-contract), so an option the native side does not read, or
// reads as another type, is a type error there. tests/unit/check_device_options.py holds each
// command's reads (in its file and the helpers it calls) to its row here.

#include "commands/device_areas.hpp"

#include <algorithm>
#include <span>
#include <string_view>

namespace devodiz::commands {

enum class OptionType { Text, Bool, Integer, Number };

struct OptionSpec {
    std::string_view name;  // snake_case, as read from `args`
    OptionType type;
    bool required;  // without it the command answers a failed record
};

struct DeviceOptions {
    std::string_view command;
    std::span<const OptionSpec> options;
};

namespace option_schema {

using enum OptionType;

inline constexpr OptionSpec k_ssid_password[] = {{"ssid", Text, true}, {"password", Text, false}};
inline constexpr OptionSpec k_ssid[] = {{"ssid", Text, true}};
inline constexpr OptionSpec k_radio[] = {{"enable", Bool, false}, {"state", Text, false}};
inline constexpr OptionSpec k_rescan[] = {{"rescan", Bool, false}};
inline constexpr OptionSpec k_mac[] = {{"mac", Text, true}};
// A `name` passes the presence check, but only `mac` finds the device.
inline constexpr OptionSpec k_mac_or_name[] = {{"mac", Text, true}, {"name", Text, false}};
inline constexpr OptionSpec k_power_state[] = {{"state", Text, true}};
inline constexpr OptionSpec k_scan[] = {{"timeout", Integer, false}};
inline constexpr OptionSpec k_night_light[] = {{"state", Text, false},
                                               {"temperature", Integer, false}};
inline constexpr OptionSpec k_rotate[] = {{"output", Text, true}, {"degrees", Integer, false}};
inline constexpr OptionSpec k_level[] = {{"level", Integer, false}};
inline constexpr OptionSpec k_layout[] = {
    {"output", Text, true}, {"position", Text, true}, {"relative_to", Text, false}};
inline constexpr OptionSpec k_resolution[] = {{"output", Text, true},
                                              {"width", Integer, true},
                                              {"height", Integer, true},
                                              {"refresh_rate", Number, false}};
inline constexpr OptionSpec k_scale[] = {{"output", Text, true}, {"scale", Number, false}};
inline constexpr OptionSpec k_toggle_output[] = {{"output", Text, true}, {"state", Text, false}};
inline constexpr OptionSpec k_query[] = {{"query", Text, true}};
inline constexpr OptionSpec k_tile[] = {{"query", Text, true}, {"region", Text, false}};
inline constexpr OptionSpec k_media[] = {{"action", Text, true}};
inline constexpr OptionSpec k_sink[] = {{"sink_id", Text, true}};
inline constexpr OptionSpec k_source[] = {{"source_id", Text, true}};
inline constexpr OptionSpec k_dependency[] = {{"name", Text, true}};
inline constexpr OptionSpec k_map_area[] = {{"area_name", Text, true}};

}  // namespace option_schema

/// The device commands that read options, by name; every other device command reads none.
inline constexpr DeviceOptions k_device_options[] = {
    {"audio_media_control", option_schema::k_media},
    {"audio_set_mic_volume", option_schema::k_level},
    {"audio_set_sink", option_schema::k_sink},
    {"audio_set_source", option_schema::k_source},
    {"audio_set_volume", option_schema::k_level},
    {"connect_device", option_schema::k_mac_or_name},
    {"connect_wifi", option_schema::k_ssid_password},
    {"device_info", option_schema::k_mac_or_name},
    {"disconnect_device", option_schema::k_mac_or_name},
    {"display_night_light", option_schema::k_night_light},
    {"display_rotate_display", option_schema::k_rotate},
    {"display_set_brightness", option_schema::k_level},
    {"display_set_layout", option_schema::k_layout},
    {"display_set_resolution", option_schema::k_resolution},
    {"display_set_scale", option_schema::k_scale},
    {"display_toggle_output", option_schema::k_toggle_output},
    {"download_offline_map", option_schema::k_map_area},
    {"forget_network", option_schema::k_ssid},
    {"install_dependency", option_schema::k_dependency},
    {"list_networks", option_schema::k_rescan},
    {"pair_device", option_schema::k_mac},
    {"remove_device", option_schema::k_mac},
    {"scan_bluetooth", option_schema::k_scan},
    {"toggle_bluetooth", option_schema::k_power_state},
    {"toggle_wifi", option_schema::k_radio},
    {"window_close_window", option_schema::k_query},
    {"window_focus_window", option_schema::k_query},
    {"window_tile_window", option_schema::k_tile},
};

/// The options `command` reads; none for a command that reads none.
constexpr std::span<const OptionSpec> device_options(std::string_view command) {
    for (const auto& entry : k_device_options) {
        if (entry.command == command) {
            return entry.options;
        }
    }
    return {};
}

/// Every entry names a device command of the areas' tables, so a renamed command cannot keep
/// a stale schema.
constexpr bool schema_names_known_commands() {
    return std::ranges::all_of(k_device_options, [](const DeviceOptions& entry) {
        return std::ranges::any_of(k_device_areas, [&](const DeviceArea& area) {
            return std::ranges::any_of(
                area.rows, [&](const DeviceRow& row) { return row.name == entry.command; });
        });
    });
}
static_assert(schema_names_known_commands(), "every option schema names a device command");

}  // namespace devodiz::commands
