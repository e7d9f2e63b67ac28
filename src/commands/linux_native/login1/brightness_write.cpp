#include "commands/linux_native/login1/brightness_write.hpp"

#include "commands/linux_native/login1/backlight_device.hpp"
#include "commands/linux_native/login1/brightness_level.hpp"
#include "commands/linux_native/login1/logind_session_proxy.hpp"
#include "runtime/unique_fd.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace devodiz::commands::linux_native::login1 {
namespace {

/// Replaces the attribute's content with `digits` (no line end); false on any failure.
bool write_attribute(const std::filesystem::path& path, const std::string& digits) {
    runtime::UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (!fd) {
        return false;
    }
    std::size_t written = 0;
    while (written < digits.size()) {
        const ssize_t n = ::write(fd.get(), digits.data() + written, digits.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    return fd.close();
}

std::string applied_text(std::int64_t level) {
    return "Brightness set to " + std::to_string(level) + "%";
}

// Not a failure: the level the user moved on to is the one being set.
dbus::Native replaced(std::int64_t level) {
    return dbus::Native::ok(
        "Brightness change to " + std::to_string(level) + "% replaced by a newer change",
        std::nullopt);
}

}  // namespace

std::optional<dbus::Native> write_brightness(const std::filesystem::path& class_dir,
                                             std::int64_t level, BrightnessOrder::Ticket ticket,
                                             BrightnessTarget& target) {
    const auto device = read_backlight(class_dir);
    if (!device) {
        return dbus::Native::err("No backlight device found");
    }
    const std::uint32_t raw = raw_brightness(level, device->maximum);
    if (!brightness_order().claim(device->name, ticket)) {
        return replaced(level);
    }
    if (write_attribute(class_dir / device->name / "brightness", std::to_string(raw))) {
        return dbus::Native::ok(applied_text(level), nlohmann::json{{"level", level}});
    }
    target = BrightnessTarget{.device = device->name, .raw = raw};
    return std::nullopt;
}

dbus::Native set_brightness_through_logind(dbus::SystemBus& bus, const BrightnessTarget& target,
                                           std::int64_t level, BrightnessOrder::Ticket ticket) {
    auto session = LogindSessionProxy::create(bus);
    if (!session) {
        return dbus::Native::err("logind unavailable: " + session.error().text());
    }
    std::optional<dbus::Native> answer;
    if (!brightness_order().write_in_order(target.device, ticket, [&] {
            if (auto set = session->set_brightness("backlight", target.device, target.raw); !set) {
                answer = dbus::Native::err("Failed to set brightness: " + set.error().text());
            }
        })) {
        return replaced(level);
    }
    return answer ? std::move(*answer)
                  : dbus::Native::ok(applied_text(level), nlohmann::json{{"level", level}});
}

}  // namespace devodiz::commands::linux_native::login1
