#include "commands/linux_native/login1/backlight_device.hpp"

#include "text/utf8_text.hpp"
#include "text/white_space.hpp"

#include <charconv>
#include <fstream>
#include <system_error>

namespace devodiz::commands::linux_native::login1 {
namespace {

/// The whole file as text; none when it cannot be read or is not valid UTF-8. Read through the
/// stream, which reports a failed read (an attribute whose driver answers EIO) as its bad state,
/// where reading its buffer directly would throw.
std::optional<std::string> read_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string bytes;
    char chunk[4096];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        bytes.append(chunk, static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad() || text::utf8_lossy(bytes) != bytes) {
        return std::nullopt;
    }
    return bytes;
}

std::optional<std::uint32_t> read_value(const std::filesystem::path& path) {
    const auto text = read_text(path);
    return text ? parse_backlight_value(*text) : std::nullopt;
}

}  // namespace

std::filesystem::path backlight_class_dir(const std::filesystem::path& stand_in) {
    return stand_in.empty() ? std::filesystem::path("/sys/class/backlight") : stand_in;
}

std::optional<std::uint32_t> parse_backlight_value(std::string_view text) {
    std::string_view digits = text::trim_white_space(text);
    if (digits.starts_with('+')) {
        digits.remove_prefix(1);
    }
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    std::uint32_t value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<BacklightDevice> read_backlight(const std::filesystem::path& class_dir) {
    std::error_code ec;
    std::filesystem::directory_iterator entries(class_dir, ec);
    if (ec) {
        return std::nullopt;
    }
    for (; entries != std::filesystem::directory_iterator(); entries.increment(ec)) {
        if (ec) {
            break;
        }
        const std::filesystem::path& entry = entries->path();
        // Joined paths follow the class's symbolic links to the device directories.
        const auto maximum = read_value(entry / "max_brightness");
        const auto brightness = read_value(entry / "brightness");
        if (maximum && brightness && *maximum != 0) {
            return BacklightDevice{text::utf8_lossy(entry.filename().native()), *brightness,
                                   *maximum};
        }
    }
    return std::nullopt;
}

}  // namespace devodiz::commands::linux_native::login1
