// The MIME type a served file is answered with.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace devodiz::framework {

// The type for a file named `key` (a URL path or file name) whose first bytes are `head`: from the
// extension of its last path segment (letter case ignored), else from a few magic numbers (PNG,
// JPEG, GIF, WOFF, WOFF2, PDF), else "application/octet-stream". Never fails.
std::string mime_type_for(std::string_view key, std::span<const std::uint8_t> head);

}  // namespace devodiz::framework
