#pragma once

#include <optional>
#include <string>

namespace devodiz::commands::maps {

/// Where archives and places come from, read afresh from the environment for each download.
struct MapSources {
    std::optional<std::string> extract_template;  // TARNI_MAPS_EXTRACT_URL, "{bbox}" / "{area}"
    std::optional<std::string> api_key;           // PROTOMAPS_API_KEY, for the public service
    std::string geocoder_base;  // scheme and host of the geocoding service, no trailing "/"
    std::string extract_base;   // scheme and host of the public extract service
    std::optional<std::string> ca_bundle;  // a file of trusted roots instead of the system's
};

/// The sources of this process's environment. A variable counts only when it is valid UTF-8
/// and not blank; its value is then used as it stands. DEVODIZ_MAPS_GEOCODER_BASE,
/// DEVODIZ_MAPS_EXTRACT_BASE and DEVODIZ_MAPS_CA_BUNDLE replace the public hosts and the
/// system's trusted roots (tests point them at local stand-ins).
MapSources map_sources_from_environment();

}  // namespace devodiz::commands::maps
