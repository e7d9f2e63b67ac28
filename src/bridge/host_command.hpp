#pragma once

// The shape of every command the interface calls by name that is not a device command (a host
// command): its table row (name, where it runs, the arguments it decodes, its handler) and the
// handler types. It sits on the floor just above the framework, below every area that writes
// host commands; the dispatcher on the top floor runs the rows. Each area keeps its commands in
// one sorted constant table of these rows; the bridge's table is a view of those tables and of
// the device areas'.

#include "bridge/decoded_args.hpp"
#include "framework/app.hpp"

#include <boost/asio/awaitable.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace devodiz::bridge {

/// Where a command runs: synchronous commands on the main thread while it waits, asynchronous
/// ones as tasks of their own on the async runtime.
enum class CommandMode { Sync, Async };

/// The JSON a parameter accepts (see decode_command_args).
enum class ArgType {
    Text,          // a string
    OptionalText,  // a string; missing or null means absent
    Bool,          // true or false
    U32,           // a non-negative integer up to 4294967295
    U16,           // a non-negative integer up to 65535
    I32,           // an integer of the signed 32-bit range
    F32,           // a number
    F64,           // a number
    Json,          // any JSON value, null included
    Channel,       // a page Channel reference
};

struct ArgSpec {
    std::string_view key;  // the camelCase key of the call's object
    ArgType type;
};

/// A command's answer: its JSON (null for "nothing"; records keep their key order), or the
/// text the call is rejected with.
using CommandResult = std::expected<nlohmann::ordered_json, std::string>;

/// One decoded call, as a handler receives it.
struct CommandCall {
    framework::AppHandle app;
    DecodedArgs args;
    std::string webview_label;  // the web view the call came from
};

/// Runs on the main thread and answers at once.
using MainThreadHandler = CommandResult (*)(const CommandCall& call);
/// Runs as a task of the async runtime.
using TaskHandler = boost::asio::awaitable<CommandResult> (*)(CommandCall call);
/// An asynchronous command has a TaskHandler. A synchronous one normally has a
/// MainThreadHandler; a TaskHandler there means its arguments are decoded on the main thread and
/// the work then goes on as a task, for a command that must not hold the windows while it waits.
using CommandHandler = std::variant<MainThreadHandler, TaskHandler>;

/// One row of an area's command table.
struct CommandRow {
    std::string_view name;          // the command name on the bridge
    CommandMode mode;               // Sync: decoded and started on the main thread
    std::span<const ArgSpec> args;  // in decoding order
    CommandHandler run;
};

/// Whether an area's table is well formed: sorted by name without repeats, every handler set,
/// and every asynchronous command run as a task.
constexpr bool well_formed(std::span<const CommandRow> rows) {
    const bool sorted = std::ranges::adjacent_find(rows, std::ranges::greater_equal{},
                                                   &CommandRow::name) == rows.end();
    return sorted && std::ranges::all_of(rows, [](const CommandRow& row) {
               const bool set = std::visit([](auto run) { return run != nullptr; }, row.run);
               return set && (row.mode == CommandMode::Sync ||
                              std::holds_alternative<TaskHandler>(row.run));
           });
}

/// An area writes each of its host commands once, as one `row(name, how[, args])` of its table's
/// list macro (`DEVODIZ_PTY_COMMANDS(row)` and so on, in its registry.hpp): the name, whose
/// handler is defined in the area's file of that name; how it runs; the arguments it decodes
/// (none when left out). `how` is `main` (on the main thread, answering at once), `task` (a task
/// of its own) or `main_task` (decoded on the main thread, then a task: a command that must not
/// hold the windows while it waits). The list expands once with `DEVODIZ_HOST_HANDLER`,
/// declaring the handlers, and once with `DEVODIZ_HOST_ROW`, making the rows; the build takes
/// the command files from the same list (devodiz_host_command_files).
#define DEVODIZ_HOST_HANDLER(name, how, ...) DEVODIZ_HOST_HANDLER_##how(name)
#define DEVODIZ_HOST_HANDLER_main(name) \
    ::devodiz::bridge::CommandResult name(const ::devodiz::bridge::CommandCall& call);
#define DEVODIZ_HOST_HANDLER_task(name)                              \
    ::boost::asio::awaitable<::devodiz::bridge::CommandResult> name( \
        ::devodiz::bridge::CommandCall call);
#define DEVODIZ_HOST_HANDLER_main_task(name) DEVODIZ_HOST_HANDLER_task(name)
#define DEVODIZ_HOST_ROW(name, how, ...)                                                      \
    ::devodiz::bridge::CommandRow{#name, ::devodiz::bridge::host_how::how##_mode,             \
                                  ::std::span<const ::devodiz::bridge::ArgSpec>(__VA_ARGS__), \
                                  ::devodiz::bridge::host_how::how##_handler(name)},

/// What a row's `how` stands for: the mode the table gives the command, and the handler type
/// its name is taken as (which also picks the handler out of same-named functions).
namespace host_how {
inline constexpr CommandMode main_mode = CommandMode::Sync;
inline constexpr CommandMode task_mode = CommandMode::Async;
inline constexpr CommandMode main_task_mode = CommandMode::Sync;
constexpr CommandHandler main_handler(MainThreadHandler run) {
    return run;
}
constexpr CommandHandler task_handler(TaskHandler run) {
    return run;
}
constexpr CommandHandler main_task_handler(TaskHandler run) {
    return run;
}
}  // namespace host_how

}  // namespace devodiz::bridge
