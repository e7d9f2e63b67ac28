#pragma once

#include "browser/browser_commands.hpp"
#include "commands/bridge_command.hpp"

namespace devodiz::browser {

// The arguments the browser's commands decode, in order.
namespace args {
using enum commands::ArgType;
inline constexpr commands::ArgSpec action[] = {{"label", Text}, {"action", Json}};
inline constexpr commands::ArgSpec bounds[] = {
    {"label", Text}, {"x", F64}, {"y", F64}, {"width", F64}, {"height", F64}};
inline constexpr commands::ArgSpec create[] = {{"label", Text}, {"url", Text},  {"x", F64},
                                               {"y", F64},      {"width", F64}, {"height", F64}};
inline constexpr commands::ArgSpec label[] = {{"label", Text}};
inline constexpr commands::ArgSpec navigate[] = {{"label", Text}, {"url", Text}};
inline constexpr commands::ArgSpec show[] = {{"label", Text}, {"visible", Bool}};
inline constexpr commands::ArgSpec zoom[] = {{"label", Text}, {"factor", F64}};
}  // namespace args

/// The in-app browser's commands, sorted by name. Creating, navigating and reading wait for the
/// main thread or the page and run as tasks; the others answer at once on the main thread.
inline constexpr commands::CommandRow k_commands[] = {
    {"browser_action", commands::CommandMode::Sync, args::action, browser_action},
    {"browser_bounds", commands::CommandMode::Sync, args::bounds, browser_bounds},
    {"browser_close", commands::CommandMode::Sync, args::label, browser_close},
    {"browser_create", commands::CommandMode::Async, args::create, browser_create},
    {"browser_navigate", commands::CommandMode::Async, args::navigate, browser_navigate},
    {"browser_read", commands::CommandMode::Async, args::label, browser_read},
    {"browser_show", commands::CommandMode::Sync, args::show, browser_show},
    {"browser_zoom", commands::CommandMode::Sync, args::zoom, browser_zoom},
};
static_assert(commands::well_formed(k_commands));

}  // namespace devodiz::browser
