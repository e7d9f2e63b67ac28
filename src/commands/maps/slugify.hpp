#pragma once

#include <string>
#include <string_view>

namespace devodiz::commands::maps {

/// The file-name stem of an area (valid UTF-8): trimmed and lower-cased, every character other
/// than an ASCII letter or digit a "-", runs of dashes made one and dashes at the ends removed;
/// "area" when nothing is left. "São Paulo" gives "s-o-paulo", "東京" gives "area".
std::string slugify(std::string_view area);

}  // namespace devodiz::commands::maps
