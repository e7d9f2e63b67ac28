#pragma once

#include "bridge/host_command.hpp"

#include <span>
#include <string_view>

namespace devodiz::lib {

using bridge::ArgSpec;
using bridge::ArgType;
using bridge::CommandMode;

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
