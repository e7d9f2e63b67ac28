#pragma once

#include <string>
#include <string_view>

namespace devodiz::text {

/// `text` with the ASCII letters "A" to "Z" lower-cased and every other byte kept, whatever the
/// locale: for protocol words (schemes, extensions, option words) that are ASCII by definition.
std::string ascii_lower(std::string_view text);
/// One byte of it.
char ascii_lower(char c);

/// The same with "a" to "z" upper-cased.
std::string ascii_upper(std::string_view text);

/// True when `text` starts with `prefix` ignoring the case of ASCII letters.
bool starts_with_ignoring_case(std::string_view text, std::string_view prefix);

}  // namespace devodiz::text
