#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace devodiz::voice {

/// The setting that moves the resource directory away from the executable's directory.
inline constexpr std::string_view k_resource_dir_env = "DEVODIZ_RESOURCE_DIR";

/// The application's resource directory: the value of DEVODIZ_RESOURCE_DIR when it is set and
/// not empty (it must be an absolute path), else the directory that holds the running
/// executable. On failure the error says why no directory could be determined.
std::expected<std::filesystem::path, std::string> resource_dir();

/// `relative` resolved under the resource directory. A path that is absolute or climbs out
/// with ".." is refused, so a resource path can never name a file elsewhere.
std::expected<std::filesystem::path, std::string> resolve_resource(std::string_view relative);

}  // namespace devodiz::voice
