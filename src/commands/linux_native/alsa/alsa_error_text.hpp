#pragma once

#include <string>

namespace devodiz::commands::linux_native::alsa {

/// "ALSA function '<function>' failed with error '<description> (<number>)'" for the negative
/// error code `code` that an alsa-lib call returned. The number is shown positive; a number the
/// C library has no description for reads "Unknown errno".
std::string alsa_error_text(const char* function, int code);

}  // namespace devodiz::commands::linux_native::alsa
