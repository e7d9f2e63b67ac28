#include "lib/command_table.hpp"

#include <algorithm>
#include <array>

namespace devodiz::lib {
namespace {

using enum ArgType;
constexpr auto S = CommandMode::Sync;
constexpr auto A = CommandMode::Async;

constexpr std::span<const ArgSpec> k_none{};
constexpr ArgSpec k_mode[] = {{"mode", Text}};
constexpr ArgSpec k_command[] = {{"command", Text}};
constexpr ArgSpec k_path[] = {{"path", Text}};
constexpr ArgSpec k_request[] = {
    {"method", Text}, {"endpoint", Text}, {"body", OptionalText}, {"requestId", OptionalText}};
constexpr ArgSpec k_stream[] = {{"method", Text},
                                {"endpoint", Text},
                                {"body", OptionalText},
                                {"streamId", OptionalText},
                                {"onChunk", Channel}};
constexpr ArgSpec k_stream_id[] = {{"streamId", Text}};
constexpr ArgSpec k_browser_create[] = {{"label", Text}, {"url", Text},  {"x", F64},
                                        {"y", F64},      {"width", F64}, {"height", F64}};
constexpr ArgSpec k_label_url[] = {{"label", Text}, {"url", Text}};
constexpr ArgSpec k_label[] = {{"label", Text}};
constexpr ArgSpec k_browser_action[] = {{"label", Text}, {"action", Json}};
constexpr ArgSpec k_browser_bounds[] = {
    {"label", Text}, {"x", F64}, {"y", F64}, {"width", F64}, {"height", F64}};
constexpr ArgSpec k_browser_show[] = {{"label", Text}, {"visible", Bool}};
constexpr ArgSpec k_browser_zoom[] = {{"label", Text}, {"factor", F64}};
constexpr ArgSpec k_id[] = {{"id", U32}};
constexpr ArgSpec k_load_tts[] = {{"loadTts", Bool}};
constexpr ArgSpec k_speak[] = {{"text", Text}, {"interrupt", Bool}};
constexpr ArgSpec k_set_voice[] = {{"speakerId", I32}, {"speed", F32}};
constexpr ArgSpec k_pty_size[] = {{"id", U32}, {"cols", U16}, {"rows", U16}};
constexpr ArgSpec k_pty_write[] = {{"id", U32}, {"data", Text}};
constexpr ArgSpec k_device_args[] = {{"args", Json}};

constexpr CommandSpec device(std::string_view name) {
    return CommandSpec{name, A, k_device_args, true};
}

constexpr CommandSpec k_commands[] = {
    // Host commands.
    {"capture_screen", S, k_mode},
    {"run_command", S, k_command},
    {"open_path", S, k_path},
    {"open_second_screen", S, k_none},
    {"close_second_screen", S, k_none},
    // Agent bridge and in-app browser.
    {"proxy_http_request", A, k_request},
    {"proxy_http_stream", A, k_stream},
    {"cancel_http_stream", S, k_stream_id},
    {"browser_create", A, k_browser_create},
    {"browser_navigate", A, k_label_url},
    {"browser_read", A, k_label},
    {"browser_action", S, k_browser_action},
    {"browser_bounds", S, k_browser_bounds},
    {"browser_show", S, k_browser_show},
    {"browser_zoom", S, k_browser_zoom},
    {"browser_close", S, k_label},
    // Windows of other applications.
    {"toplevel_list", S, k_none},
    {"toplevel_activate", S, k_id},
    {"toplevel_minimize", S, k_id},
    {"toplevel_close", S, k_id},
    // Voice.
    {"voice_init", S, k_load_tts},
    {"voice_start_listening", S, k_none},
    {"voice_stop_listening", S, k_none},
    {"voice_speak", S, k_speak},
    {"voice_stop_speaking", S, k_none},
    {"voice_status", S, k_none},
    {"voice_set_voice", S, k_set_voice},
    // Terminal sessions.
    {"pty_spawn", S, k_pty_size},
    {"pty_write", S, k_pty_write},
    {"pty_resize", S, k_pty_size},
    {"pty_kill", S, k_id},
    // Device commands: Wi-Fi and networking.
    device("wifi_status"),
    device("toggle_wifi"),
    device("list_networks"),
    device("connect_wifi"),
    device("disconnect_wifi"),
    device("forget_network"),
    device("network_info"),
    device("list_saved"),
    device("connection_test"),
    device("list_interfaces"),
    // Bluetooth.
    device("bluetooth_status"),
    device("toggle_bluetooth"),
    device("scan_bluetooth"),
    device("list_paired_devices"),
    device("connect_device"),
    device("disconnect_device"),
    device("pair_device"),
    device("remove_device"),
    device("device_info"),
    // Displays.
    device("display_list_outputs"),
    device("display_set_scale"),
    device("display_set_resolution"),
    device("display_rotate_display"),
    device("display_toggle_output"),
    device("display_screen_off"),
    device("display_night_light"),
    device("display_set_layout"),
    device("display_get_brightness"),
    device("display_set_brightness"),
    // Windows.
    device("window_list_windows"),
    device("window_focus_window"),
    device("window_close_window"),
    device("window_tile_window"),
    // Power.
    device("shutdown"),
    device("reboot"),
    device("logout"),
    device("lock"),
    // Audio and media.
    device("audio_get_volume"),
    device("audio_set_volume"),
    device("audio_toggle_mute"),
    device("audio_get_mic_volume"),
    device("audio_set_mic_volume"),
    device("audio_toggle_mic_mute"),
    device("audio_list_sinks"),
    device("audio_list_sources"),
    device("audio_set_sink"),
    device("audio_set_source"),
    device("audio_media_control"),
    // System tools.
    device("check_dependencies"),
    device("install_dependency"),
};

static_assert(std::size(k_commands) == 81);
static_assert(std::ranges::count(k_commands, S, &CommandSpec::mode) == 26);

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
