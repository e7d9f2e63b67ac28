#pragma once

#include <span>
#include <string_view>

namespace devodiz::lib {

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

/// One command the interface may call by name.
struct CommandSpec {
    std::string_view name;
    CommandMode mode;
    std::span<const ArgSpec> args;  // in decoding order
    bool device = false;            // served by the device command table (one `args` value)
};

/// The fixed table of the interface's commands: 81 names, 26 synchronous and 55 asynchronous.
std::span<const CommandSpec> command_specs();

/// The command with exactly this name (byte for byte; no case folding), or nullptr.
const CommandSpec* find_command_spec(std::string_view name);

}  // namespace devodiz::lib
