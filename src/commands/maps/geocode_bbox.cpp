#include "commands/maps/geocode_bbox.hpp"

#include "text/percent_encode.hpp"

#include <nlohmann/json.hpp>

namespace devodiz::commands::maps {
namespace {

/// A places answer is a few kilobytes; a service that sends more than this is not one.
constexpr std::size_t k_answer_limit = 16 * 1024 * 1024;  // bytes

}  // namespace

std::expected<std::string, std::string> geocode_bbox(MapsFetch& client,
                                                     const std::string& geocoder_base,
                                                     std::string_view area) {
    const std::string url =
        geocoder_base + "/search?format=jsonv2&limit=1&q=" + text::percent_encode(area);
    std::string body;
    auto read_all = [](long) { return HeadStep::Read; };
    auto collect = [&body](std::string_view piece) -> std::optional<std::string> {
        if (body.size() + piece.size() > k_answer_limit) {
            return std::string("the answer is larger than 16 MiB");
        }
        body.append(piece);
        return std::nullopt;
    };
    auto answer = client.get(url, std::string(k_maps_user_agent), read_all, collect);
    if (!answer) {
        return std::unexpected("Geocoding request failed: " + answer.error());
    }
    if (answer->body_error) {
        return std::unexpected("Geocoding request failed: " + *answer->body_error);
    }
    // The status is not judged: an error page fails as a body that is not a list of places.
    nlohmann::json places;
    try {
        places = nlohmann::json::parse(body);
    } catch (const nlohmann::json::parse_error& e) {
        return std::unexpected("Geocoding parse failed: " + std::string(e.what()));
    }
    if (!places.is_array() || places.empty()) {
        return std::unexpected("No location found for '" + std::string(area) + "'");
    }
    const nlohmann::json& first = places.front();
    const auto box = first.is_object() ? first.find("boundingbox") : first.end();
    if (!first.is_object() || box == first.end() || !box->is_array()) {
        return std::unexpected(std::string("Geocoding result had no bounding box"));
    }
    if (box->size() != 4) {
        return std::unexpected(std::string("Unexpected bounding box shape"));
    }
    std::string text;
    for (std::size_t i = 0; i < 4; ++i) {
        if (i > 0) {
            text += ',';
        }
        const auto& edge = (*box)[i];
        if (edge.is_string()) {
            text += edge.get<std::string>();
        }
    }
    return text;
}

}  // namespace devodiz::commands::maps
