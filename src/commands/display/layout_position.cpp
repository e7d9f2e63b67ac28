#include "commands/display/layout_position.hpp"

#include <array>
#include <utility>

namespace devodiz::commands::display {
namespace {

constexpr std::array<std::pair<std::string_view, LayoutPosition>, 5> k_positions = {{
    {"left-of", LayoutPosition::LeftOf},
    {"right-of", LayoutPosition::RightOf},
    {"above", LayoutPosition::Above},
    {"below", LayoutPosition::Below},
    {"mirror", LayoutPosition::Mirror},
}};

std::string at(std::int32_t x, std::int32_t y) {
    return std::to_string(x) + "," + std::to_string(y);
}

}  // namespace

std::optional<LayoutPosition> layout_position_named(std::string_view word) {
    for (const auto& [name, position] : k_positions) {
        if (name == word) {
            return position;
        }
    }
    return std::nullopt;
}

std::string layout_position_choices_message() {
    std::string message = "Position must be one of: [";
    for (std::size_t i = 0; i < k_positions.size(); ++i) {
        message += (i == 0 ? "\"" : ", \"") + std::string(k_positions[i].first) + "\"";
    }
    return message + "]";
}

LayoutPlacement place_outputs(LayoutPosition position, OutputSize output, OutputSize relative_to) {
    switch (position) {
        case LayoutPosition::LeftOf:
            return {at(0, 0), at(output.width, 0)};
        case LayoutPosition::RightOf:
            return {at(relative_to.width, 0), at(0, 0)};
        case LayoutPosition::Above:
            return {at(0, 0), at(0, output.height)};
        case LayoutPosition::Below:
            return {at(0, relative_to.height), at(0, 0)};
        case LayoutPosition::Mirror:
            break;
    }
    return {at(0, 0), at(0, 0)};
}

}  // namespace devodiz::commands::display
