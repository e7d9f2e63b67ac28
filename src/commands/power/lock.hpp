#pragma once

#include "commands/device_command.hpp"

#include <optional>
#include <string>

namespace devodiz::commands::power {

/// The lock script's path: the lock root (`tarni_root` when given and valid UTF-8, else "..")
/// followed by "/linux/lock.sh"; a relative root stays relative to the working directory.
std::string lock_script_path(const std::optional<std::string>& tarni_root);

}  // namespace devodiz::commands::power
