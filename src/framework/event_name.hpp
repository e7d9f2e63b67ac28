#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace devodiz::framework {

/// Event names are non-empty and made of ASCII letters, digits, '-', '/', ':' and '_', so a name
/// can never smuggle script or markup into a page.
std::expected<void, std::string> validate_event_name(std::string_view name);

}  // namespace devodiz::framework
