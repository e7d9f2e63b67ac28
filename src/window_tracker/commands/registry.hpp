#pragma once

#include "bridge/host_command.hpp"

namespace devodiz::window_tracker {

// The arguments the window-tracker commands decode.
namespace args {
inline constexpr bridge::ArgSpec id[] = {{"id", bridge::ArgType::U32}};
}  // namespace args

/// The window-tracker commands on the process's tracker table, sorted by name. All run on the
/// main thread; the three on one window answer null, or the operation's error text as the
/// rejection.
// clang-format off
#define DEVODIZ_WINDOW_TRACKER_COMMANDS(row) \
    row(toplevel_activate, main, args::id)   \
    row(toplevel_close, main, args::id)      \
    row(toplevel_list, main)                 \
    row(toplevel_minimize, main, args::id)
// clang-format on

DEVODIZ_WINDOW_TRACKER_COMMANDS(DEVODIZ_HOST_HANDLER)
inline constexpr bridge::CommandRow k_commands[] = {
    DEVODIZ_WINDOW_TRACKER_COMMANDS(DEVODIZ_HOST_ROW)};
static_assert(bridge::well_formed(k_commands));

}  // namespace devodiz::window_tracker
