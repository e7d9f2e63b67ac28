#pragma once

#include "lib/command_table.hpp"

#include <span>
#include <string>

namespace devodiz::tools {

/// The TypeScript module that declares every command's mode and argument keys and types.
std::string typescript_contract(std::span<const lib::CommandSpec> commands);

}  // namespace devodiz::tools
