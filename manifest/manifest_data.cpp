#include "manifest_data.hpp"

extern "C" {
extern const char devodiz_manifest_json_start[];
extern const char devodiz_manifest_json_end[];
extern const std::uint8_t devodiz_window_icon_start[];
extern const std::uint8_t devodiz_window_icon_end[];
}

namespace devodiz::manifest {

std::string_view manifest_json() {
    return {devodiz_manifest_json_start,
            static_cast<std::size_t>(devodiz_manifest_json_end - devodiz_manifest_json_start)};
}

std::span<const std::uint8_t> window_icon_rgba() {
    return {devodiz_window_icon_start,
            static_cast<std::size_t>(devodiz_window_icon_end - devodiz_window_icon_start)};
}

}  // namespace devodiz::manifest
