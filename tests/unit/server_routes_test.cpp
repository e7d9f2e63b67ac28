#include "commands/device_command.hpp"
#include "server/routes.hpp"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

using devodiz::server::api_routes;
using devodiz::server::route_command;

namespace {

// The interface's 50 device commands, as the dispatcher names them, and the one command only
// the shell API offers.
const std::set<std::string> k_device_commands = {"wifi_status",
                                                 "toggle_wifi",
                                                 "list_networks",
                                                 "connect_wifi",
                                                 "disconnect_wifi",
                                                 "forget_network",
                                                 "network_info",
                                                 "list_saved",
                                                 "connection_test",
                                                 "list_interfaces",
                                                 "bluetooth_status",
                                                 "toggle_bluetooth",
                                                 "scan_bluetooth",
                                                 "list_paired_devices",
                                                 "connect_device",
                                                 "disconnect_device",
                                                 "pair_device",
                                                 "remove_device",
                                                 "device_info",
                                                 "display_list_outputs",
                                                 "display_set_scale",
                                                 "display_set_resolution",
                                                 "display_rotate_display",
                                                 "display_toggle_output",
                                                 "display_screen_off",
                                                 "display_night_light",
                                                 "display_set_layout",
                                                 "display_get_brightness",
                                                 "display_set_brightness",
                                                 "window_list_windows",
                                                 "window_focus_window",
                                                 "window_close_window",
                                                 "window_tile_window",
                                                 "shutdown",
                                                 "reboot",
                                                 "logout",
                                                 "lock",
                                                 "audio_get_volume",
                                                 "audio_set_volume",
                                                 "audio_toggle_mute",
                                                 "audio_get_mic_volume",
                                                 "audio_set_mic_volume",
                                                 "audio_toggle_mic_mute",
                                                 "audio_list_sinks",
                                                 "audio_list_sources",
                                                 "audio_set_sink",
                                                 "audio_set_source",
                                                 "audio_media_control",
                                                 "check_dependencies",
                                                 "install_dependency"};
const std::string k_shell_api_only = "download_offline_map";

// The path a command's route must have, by the naming rules of the shell API.
std::string expected_path(const std::string& command) {
    static const std::map<std::string, std::string> own_names = {
        {"bluetooth_status", "/bluetooth/status"},
        {"toggle_bluetooth", "/bluetooth/toggle"},
        {"scan_bluetooth", "/bluetooth/scan"},
        {"list_paired_devices", "/bluetooth/list_paired"},
        {"connect_device", "/bluetooth/connect"},
        {"disconnect_device", "/bluetooth/disconnect"},
        {"pair_device", "/bluetooth/pair"},
        {"remove_device", "/bluetooth/remove"},
        {"device_info", "/bluetooth/info"},
        {"check_dependencies", "/health/check"},
        {"install_dependency", "/health/install"},
        {"download_offline_map", "/maps/download_offline"},
    };
    if (const auto found = own_names.find(command); found != own_names.end()) {
        return found->second;
    }
    for (const char* area : {"audio", "display", "window"}) {
        const std::string prefix = std::string(area) + "_";
        if (command.starts_with(prefix)) {
            return "/" + std::string(area) + "/" + command.substr(prefix.size());
        }
    }
    const std::set<std::string> power = {"lock", "logout", "reboot", "shutdown"};
    return (power.contains(command) ? "/power/" : "/network/") + command;
}

}  // namespace

TEST(Routes, RouteEveryDeviceCommandOnceByTheNamingRules) {
    std::set<std::string> routed;
    std::set<std::string> paths;
    for (const auto& route : api_routes()) {
        const std::string command(route.command);
        EXPECT_TRUE(k_device_commands.contains(command) || command == k_shell_api_only)
            << command << " is not a device command";
        EXPECT_TRUE(routed.insert(command).second) << command << " is routed twice";
        EXPECT_TRUE(paths.insert(std::string(route.path)).second) << route.path;
        EXPECT_EQ(route.path, expected_path(command));
        EXPECT_EQ(route_command(route.path), route.command);
    }
    EXPECT_EQ(api_routes().size(), 51u);
    EXPECT_EQ(routed.size(), k_device_commands.size() + 1);
}

// Both directions against the table the shell itself builds from its areas: a command an area
// registers without a route is unreachable from the agent, and a route whose area stopped
// registering its command would answer "unknown command" for a path the API promises.
TEST(Routes, RoutesAndRegisteredDeviceCommandsMatchBothWays) {
    std::set<std::string> routed;
    const auto& registered = devodiz::commands::device_commands();
    for (const auto& route : api_routes()) {
        routed.insert(std::string(route.command));
        EXPECT_TRUE(registered.contains(std::string(route.command)))
            << route.path << " routes to " << route.command << ", which no area registers";
    }
    for (const auto& [name, command] : registered) {
        EXPECT_TRUE(routed.contains(name)) << name << " is registered but has no route";
    }
}
