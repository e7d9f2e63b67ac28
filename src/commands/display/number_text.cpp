#include "commands/display/number_text.hpp"

#include <array>
#include <charconv>

namespace devodiz::commands::display {

std::string double_text(double value) {
    // Room for the longest plain form: sign, 309 integer digits, point and the 324 fraction
    // digits of the smallest subnormal.
    std::array<char, 400> buffer;
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                         std::chars_format::fixed);
    if (ec != std::errc()) {
        return "0";  // not reached: the buffer holds every double
    }
    return std::string(buffer.data(), end);
}

}  // namespace devodiz::commands::display
