#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace devodiz::commands {

/// The per-user application data directory: XDG_DATA_HOME when it is an absolute path, else
/// ".local/share" in the home directory, joined with the application `identifier`. Creates
/// nothing; fails with "unknown path" when no user data directory can be determined.
std::expected<std::string, std::string> app_data_dir(std::string_view identifier);

}  // namespace devodiz::commands
