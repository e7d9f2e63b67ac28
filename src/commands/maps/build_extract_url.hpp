#pragma once

#include "commands/maps/map_sources.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace devodiz::commands::maps {

/// The URL of the extract covering `bbox` ("south,north,west,east"): the template with "{bbox}"
/// and then "{area}" replaced by their percent-encoded texts; without a template, the public
/// service with the key and the region "west,south,east,north" (only for a four-part box);
/// nothing when no source is configured.
std::optional<std::string> build_extract_url(const MapSources& sources, std::string_view area,
                                             std::string_view bbox);

}  // namespace devodiz::commands::maps
