#pragma once

#include "commands/device_options.hpp"

#include <string>
#include <string_view>

namespace devodiz::commands::display {

/// `text` with A-Z lower-cased. Enough for every comparison made here: no other character
/// lower-cases to a letter of the words compared ("on", "left-of", "current", "px", …).
std::string ascii_lower(std::string_view text);

}  // namespace devodiz::commands::display
