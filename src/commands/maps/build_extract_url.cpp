#include "commands/maps/build_extract_url.hpp"

#include "text/percent_encode.hpp"

#include <vector>

namespace devodiz::commands::maps {
namespace {

std::string replace_all(std::string text, std::string_view placeholder, std::string_view value) {
    std::string out;
    std::size_t from = 0;
    for (auto at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, from)) {
        out.append(text, from, at - from);
        out.append(value);
        from = at + placeholder.size();
    }
    out.append(text, from);
    return out;
}

std::vector<std::string_view> split_commas(std::string_view text) {
    std::vector<std::string_view> parts;
    for (;;) {
        const auto comma = text.find(',');
        parts.push_back(text.substr(0, comma));
        if (comma == std::string_view::npos) {
            return parts;
        }
        text.remove_prefix(comma + 1);
    }
}

}  // namespace

std::optional<std::string> build_extract_url(const MapSources& sources, std::string_view area,
                                             std::string_view bbox) {
    if (sources.extract_template) {
        // Encoded texts hold no braces, so neither replacement can make a new placeholder.
        std::string url =
            replace_all(*sources.extract_template, "{bbox}", text::percent_encode(bbox));
        return replace_all(std::move(url), "{area}", text::percent_encode(area));
    }
    if (sources.api_key) {
        const auto parts = split_commas(bbox);
        if (parts.size() != 4) {
            return std::nullopt;
        }
        const auto &south = parts[0], &north = parts[1], &west = parts[2], &east = parts[3];
        std::string url = sources.extract_base + "/extract/v1?key=" + *sources.api_key +
                          "&region=" + std::string(west) + "," + std::string(south) + "," +
                          std::string(east) + "," + std::string(north);
        return url;
    }
    return std::nullopt;
}

}  // namespace devodiz::commands::maps
