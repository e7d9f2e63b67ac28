#include "commands/display/output_setting_texts.hpp"

#include "commands/display/number_text.hpp"

namespace devodiz::commands::display {

std::string mode_text(std::int64_t width, std::int64_t height, std::optional<double> refresh_rate) {
    std::string text = std::to_string(width) + "x" + std::to_string(height);
    if (refresh_rate) {
        text += "@" + double_text(*refresh_rate);
    }
    return text;
}

std::optional<std::string_view> transform_for_degrees(std::int64_t degrees) {
    switch (degrees) {
        case 0:
            return "normal";
        case 90:
            return "90";
        case 180:
            return "180";
        case 270:
            return "270";
        default:
            return std::nullopt;
    }
}

std::optional<std::string_view> switch_argument(std::string_view state) {
    if (state == "on") {
        return "--on";
    }
    if (state == "off") {
        return "--off";
    }
    return std::nullopt;
}

}  // namespace devodiz::commands::display
