#pragma once

#include "commands/maps/maps_fetch.hpp"

#include <expected>
#include <string>
#include <string_view>

namespace devodiz::commands::maps {

/// The User-Agent of every request a map download makes.
inline constexpr std::string_view k_maps_user_agent = "DevodIZ/0.1 (maps offline extract)";

/// Asks the geocoding service at `geocoder_base` for `area` and returns the first place's
/// bounding box as "south,north,west,east", each edge as the service wrote it. Fails with the
/// download's message: the request failed, the body is not JSON, no place, a box of another
/// shape, or none.
std::expected<std::string, std::string> geocode_bbox(MapsFetch& client,
                                                     const std::string& geocoder_base,
                                                     std::string_view area);

}  // namespace devodiz::commands::maps
