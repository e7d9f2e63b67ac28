#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace devodiz::commands::linux_native::login1 {

/// One entry of the kernel's backlight class.
struct BacklightDevice {
    std::string name;          // the entry's file name, invalid UTF-8 replaced by U+FFFD
    std::uint32_t brightness;  // raw level now
    std::uint32_t maximum;     // highest raw level; never 0 for a chosen device
};

/// "/sys/class/backlight", or `stand_in` when that is not empty (the test build's tree).
std::filesystem::path backlight_class_dir(const std::filesystem::path& stand_in);

/// The first entry of `class_dir`, in the order the directory lists them, whose
/// `max_brightness` and `brightness` both read and parse and whose maximum is not 0. None when
/// the directory cannot be listed or no entry qualifies. Reads files only.
std::optional<BacklightDevice> read_backlight(const std::filesystem::path& class_dir);

/// An attribute's value: white space at both ends removed, then an optional "+" and one or more
/// decimal digits, at most 4294967295. Anything else fails.
std::optional<std::uint32_t> parse_backlight_value(std::string_view text);

}  // namespace devodiz::commands::linux_native::login1
