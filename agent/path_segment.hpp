#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace devodiz::agent {

/// One path segment with its %XX escapes undone; none when an escape is broken. Ids reach the
/// routes encoded, so an id holding "/", "?" or "#" stays one segment.
std::optional<std::string> decoded_segment(std::string_view raw);

}  // namespace devodiz::agent
