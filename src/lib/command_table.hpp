#pragma once

#include "framework/app.hpp"

#include <functional>
#include <string>
#include <unordered_map>

namespace devodiz::lib {

using CommandFn = std::function<void(framework::Invoke, framework::AppHandle&)>;
using CommandTable = std::unordered_map<std::string, CommandFn>;

/// Every command the interface may call by name; built once, read-only afterwards.
const CommandTable& command_table();

}  // namespace devodiz::lib
