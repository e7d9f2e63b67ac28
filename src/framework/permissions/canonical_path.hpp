#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace devodiz::framework::permissions {

/// The form a path is checked in: absolute, symbolic links followed, no "." or ".." and no
/// repeated or trailing "/". An existing path is resolved whole; for a path that does not exist
/// yet, its longest existing parent is resolved and the rest is kept as written — then a ".."
/// in the rest is refused, since it could climb out through a link. On failure the error is the
/// reason (relative path, empty path, ".." after a missing component).
std::expected<std::string, std::string> canonical_path(std::string_view path);

}  // namespace devodiz::framework::permissions
