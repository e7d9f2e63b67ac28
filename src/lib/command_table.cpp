#include "lib/command_table.hpp"

#include "browser/registry.hpp"
#include "commands/device_areas.hpp"
#include "lib/command_views.hpp"
#include "pty/registry.hpp"
#include "toplevels/registry.hpp"
#include "voice/commands/registry.hpp"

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
// The commands of the host, the agent link, the in-app browser, other windows, voice and
// terminal sessions; the device commands follow from their areas' tables.
constexpr CommandSpec k_host_commands[] = {
    // Host commands.
    {"capture_screen", S, k_mode},
    {"run_command", S, k_command},
    {"open_path", S, k_path},
    {"open_second_screen", S, k_none},
    {"close_second_screen", S, k_none},
    // Agent bridge.
    {"proxy_http_request", A, k_request},
    {"proxy_http_stream", A, k_stream},
    {"cancel_http_stream", S, k_stream_id},
};

constexpr HostArea k_host_areas[] = {browser::k_commands, toplevels::k_commands, voice::k_commands,
                                     pty::k_commands};

constexpr auto k_commands =
    join_commands<command_count(k_host_commands, k_host_areas, commands::k_device_areas)>(
        k_host_commands, k_host_areas, commands::k_device_areas);

static_assert(std::size(k_commands) == 81);
static_assert(names_unique(k_commands), "every command is named once");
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
