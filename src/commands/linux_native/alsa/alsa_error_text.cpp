#include "commands/linux_native/alsa/alsa_error_text.hpp"

#include <cstdlib>
#include <cstring>

namespace devodiz::commands::linux_native::alsa {

std::string alsa_error_text(const char* function, int code) {
    const int number = std::abs(code);
    // strerrordesc_np is thread-safe and, unlike strerror, gives null for unknown numbers.
    const char* description = strerrordesc_np(number);
    return std::string("ALSA function '") + function + "' failed with error '" +
           (description ? description : "Unknown errno") + " (" + std::to_string(number) + ")'";
}

}  // namespace devodiz::commands::linux_native::alsa
