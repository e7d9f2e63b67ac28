#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace devodiz::runtime {

/// The program's path as execve takes it: a name with a "/" as given, a bare name looked up on
/// `search_path` (colon-separated; an empty entry is the current directory). Done before a
/// fork, so that the child only makes async-signal-safe calls. On failure the errno to report:
/// ENOENT, or EACCES when a match was found but is not executable.
std::expected<std::string, int> resolve_program(const std::string& program,
                                                std::string_view search_path);

/// The search path of this process: PATH, or the system's default when it is unset.
std::string current_search_path();

}  // namespace devodiz::runtime
