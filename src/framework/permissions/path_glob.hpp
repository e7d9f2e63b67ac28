#pragma once

#include <string_view>

namespace devodiz::framework::permissions {

/// Matches an absolute, canonical path against a path pattern. In the pattern `*` and `?` match
/// within one component, a component that is exactly `**` matches any run of components (none
/// included), and no wildcard ever matches a component that begins with "." — such a component
/// must be written out. "/" is the path with no components.
bool path_glob_matches(std::string_view pattern, std::string_view path);

/// Matches one component (or a label) against a glob of `*` and `?`, leaving dots alone.
bool plain_glob_matches(std::string_view pattern, std::string_view text);

}  // namespace devodiz::framework::permissions
