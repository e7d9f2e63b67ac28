#include "commands/maps/map_sources.hpp"

#include "text/utf8_text.hpp"
#include "text/white_space.hpp"

#include <cstdlib>

namespace devodiz::commands::maps {
namespace {

constexpr const char* k_public_geocoder = "https://nominatim.openstreetmap.org";
constexpr const char* k_public_extracts = "https://api.protomaps.com";

std::optional<std::string> setting(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) {
        return std::nullopt;
    }
    std::string text(value);
    if (text::utf8_lossy(text) != text || text::trim_white_space(text).empty()) {
        return std::nullopt;
    }
    return text;
}

}  // namespace

MapSources map_sources_from_environment() {
    return MapSources{
        .extract_template = setting("TARNI_MAPS_EXTRACT_URL"),
        .api_key = setting("PROTOMAPS_API_KEY"),
        .geocoder_base = setting("DEVODIZ_MAPS_GEOCODER_BASE").value_or(k_public_geocoder),
        .extract_base = setting("DEVODIZ_MAPS_EXTRACT_BASE").value_or(k_public_extracts),
        .ca_bundle = setting("DEVODIZ_MAPS_CA_BUNDLE"),
    };
}

}  // namespace devodiz::commands::maps
