#pragma once

#include <string>

namespace devodiz::commands::linux_native::bluez {

/// The text with the full Unicode upper-case mapping applied (one letter may become several, as
/// "ß" becomes "SS"). Text that is not valid UTF-8 has only its ASCII letters mapped; a NUL
/// character is kept and does not end the text.
std::string unicode_upper(const std::string& text);

/// The same with the full Unicode lower-case mapping.
std::string unicode_lower(const std::string& text);

}  // namespace devodiz::commands::linux_native::bluez
