#pragma once

#include <string_view>

namespace devodiz::framework::permissions {

/// Matches a URL against a URL pattern of the permission scopes. The URL is parsed first, so
/// user information or odd spellings cannot pass one host off as another.
///
/// - "scheme:glob" (no "//"), as "mailto:*": the scheme is equal (letter case ignored) and the
///   rest of the URL matches the glob, where `*` matches any run of characters.
/// - "scheme://host[:port][/path]", as "http://localhost:*" or "https://*/*": the scheme is equal,
///   the host matches the host glob (`*` and `**` match any host), the port is equal to the
///   pattern's port or the pattern's port is `*` or absent, and the path matches the path glob
///   (an absent path, "/*" or "/**" match any path).
/// A URL that does not parse matches nothing.
bool url_matches(std::string_view pattern, std::string_view url);

}  // namespace devodiz::framework::permissions
