#pragma once

#include <expected>
#include <string_view>

namespace devodiz::browser {

/// Every browser web view's label begins with these 14 bytes (case-sensitive).
inline constexpr std::string_view k_browser_label_prefix = "tarni-browser-";

inline constexpr std::string_view k_invalid_label_text = "invalid browser label";
inline constexpr std::string_view k_not_open_text = "browser not open";

/// The first check of every browser command: fails with "invalid browser label" when `label`
/// does not begin with the prefix, byte for byte.
std::expected<void, std::string_view> check_browser_label(std::string_view label);

}  // namespace devodiz::browser
