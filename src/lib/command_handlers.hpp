#pragma once

#include "bridge/host_command.hpp"

#include <string_view>

namespace devodiz::lib {

using bridge::CommandCall;
using bridge::CommandResult;

/// The handler of the command `name` (byte for byte) from its area's table, or nullptr for a
/// device command (served from the device command table) or a name no table has.
const bridge::CommandHandler* find_command_handler(std::string_view name);

}  // namespace devodiz::lib
