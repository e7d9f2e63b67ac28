#pragma once

#include <string>
#include <string_view>

namespace devodiz::lib {

/// Decodes bytes as UTF-8 and writes one U+FFFD for every maximal ill-formed subpart (a byte
/// that cannot start a character, or the valid start of one that breaks off). Valid text comes
/// back unchanged. Never fails.
std::string utf8_lossy(std::string_view bytes);

}  // namespace devodiz::lib
