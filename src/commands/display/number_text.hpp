#pragma once

#include <string>

namespace devodiz::commands::display {

/// The shortest decimal that reads back as `value`, in plain positional notation (never an
/// exponent), without a fractional part when the value is whole: 1.0 → "1", 0.75 → "0.75",
/// 1e-7 → "0.0000001". A negative value gets a leading "-".
std::string double_text(double value);

}  // namespace devodiz::commands::display
