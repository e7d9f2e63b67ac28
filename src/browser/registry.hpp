#pragma once

#include "bridge/host_command.hpp"

namespace devodiz::browser {

// The arguments the browser's commands decode, in order.
namespace args {
using enum bridge::ArgType;
inline constexpr bridge::ArgSpec action[] = {{"label", Text}, {"action", Json}};
inline constexpr bridge::ArgSpec bounds[] = {
    {"label", Text}, {"x", F64}, {"y", F64}, {"width", F64}, {"height", F64}};
inline constexpr bridge::ArgSpec create[] = {{"label", Text}, {"url", Text},  {"x", F64},
                                             {"y", F64},      {"width", F64}, {"height", F64}};
inline constexpr bridge::ArgSpec label[] = {{"label", Text}};
inline constexpr bridge::ArgSpec navigate[] = {{"label", Text}, {"url", Text}};
inline constexpr bridge::ArgSpec show[] = {{"label", Text}, {"visible", Bool}};
inline constexpr bridge::ArgSpec zoom[] = {{"label", Text}, {"factor", F64}};
}  // namespace args

/// The in-app browser's commands, sorted by name. Every one checks the label first ("invalid
/// browser label"); all but create and close then need an open view ("browser not open").
/// Creating, navigating (natively, emitting "browser://navigated") and reading (a snapshot the
/// page has at most 6 s for) wait for the main thread or the page and run as tasks; the others
/// answer at once on the main thread (an action is handed to the page, not waited for).
// clang-format off
#define DEVODIZ_BROWSER_COMMANDS(row)              \
    row(browser_action, main, args::action)        \
    row(browser_bounds, main, args::bounds)        \
    row(browser_close, main, args::label)          \
    row(browser_create, task, args::create)        \
    row(browser_navigate, task, args::navigate)    \
    row(browser_read, task, args::label)           \
    row(browser_show, main, args::show)            \
    row(browser_zoom, main, args::zoom)
// clang-format on

DEVODIZ_BROWSER_COMMANDS(DEVODIZ_HOST_HANDLER)
inline constexpr bridge::CommandRow k_commands[] = {DEVODIZ_BROWSER_COMMANDS(DEVODIZ_HOST_ROW)};
static_assert(bridge::well_formed(k_commands));

}  // namespace devodiz::browser
