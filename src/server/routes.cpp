#include "server/routes.hpp"

#include <algorithm>
#include <array>

namespace devodiz::server {
namespace {

// "/" + area + "/" + route name. The route name is the command's own name for power and
// network, the name without its "audio_", "display_" or "window_" prefix for those areas, and a
// short name of its own for Bluetooth, health and maps.
constexpr std::array<Route, 51> k_routes{{
    {"/power/lock", "lock"},
    {"/power/logout", "logout"},
    {"/power/reboot", "reboot"},
    {"/power/shutdown", "shutdown"},

    {"/network/wifi_status", "wifi_status"},
    {"/network/toggle_wifi", "toggle_wifi"},
    {"/network/list_networks", "list_networks"},
    {"/network/connect_wifi", "connect_wifi"},
    {"/network/disconnect_wifi", "disconnect_wifi"},
    {"/network/forget_network", "forget_network"},
    {"/network/network_info", "network_info"},
    {"/network/list_saved", "list_saved"},
    {"/network/connection_test", "connection_test"},
    {"/network/list_interfaces", "list_interfaces"},

    {"/bluetooth/status", "bluetooth_status"},
    {"/bluetooth/toggle", "toggle_bluetooth"},
    {"/bluetooth/scan", "scan_bluetooth"},
    {"/bluetooth/list_paired", "list_paired_devices"},
    {"/bluetooth/connect", "connect_device"},
    {"/bluetooth/disconnect", "disconnect_device"},
    {"/bluetooth/pair", "pair_device"},
    {"/bluetooth/remove", "remove_device"},
    {"/bluetooth/info", "device_info"},

    {"/health/check", "check_dependencies"},
    {"/health/install", "install_dependency"},

    {"/audio/get_volume", "audio_get_volume"},
    {"/audio/set_volume", "audio_set_volume"},
    {"/audio/toggle_mute", "audio_toggle_mute"},
    {"/audio/list_sinks", "audio_list_sinks"},
    {"/audio/set_sink", "audio_set_sink"},
    {"/audio/get_mic_volume", "audio_get_mic_volume"},
    {"/audio/set_mic_volume", "audio_set_mic_volume"},
    {"/audio/toggle_mic_mute", "audio_toggle_mic_mute"},
    {"/audio/list_sources", "audio_list_sources"},
    {"/audio/set_source", "audio_set_source"},
    {"/audio/media_control", "audio_media_control"},

    {"/display/list_outputs", "display_list_outputs"},
    {"/display/set_resolution", "display_set_resolution"},
    {"/display/set_scale", "display_set_scale"},
    {"/display/get_brightness", "display_get_brightness"},
    {"/display/set_brightness", "display_set_brightness"},
    {"/display/rotate_display", "display_rotate_display"},
    {"/display/set_layout", "display_set_layout"},
    {"/display/toggle_output", "display_toggle_output"},
    {"/display/night_light", "display_night_light"},
    {"/display/screen_off", "display_screen_off"},

    {"/maps/download_offline", "download_offline_map"},

    {"/window/list_windows", "window_list_windows"},
    {"/window/focus_window", "window_focus_window"},
    {"/window/close_window", "window_close_window"},
    {"/window/tile_window", "window_tile_window"},
}};

constexpr auto k_by_path = [] {
    auto sorted = k_routes;
    std::ranges::sort(sorted, {}, &Route::path);
    return sorted;
}();

static_assert(std::ranges::adjacent_find(k_by_path, {}, &Route::path) == k_by_path.end(),
              "every path is routed once");

}  // namespace

std::span<const Route> api_routes() {
    return k_routes;
}

std::optional<std::string_view> route_command(std::string_view path) {
    const auto found = std::ranges::lower_bound(k_by_path, path, {}, &Route::path);
    if (found == k_by_path.end() || found->path != path) {
        return std::nullopt;
    }
    return found->command;
}

}  // namespace devodiz::server
