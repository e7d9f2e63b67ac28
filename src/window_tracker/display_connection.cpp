#include "window_tracker/display_connection.hpp"

#include <cstdlib>

namespace devodiz::window_tracker::imp {
namespace {

constexpr const char* k_not_found = "Could not find wayland compositor";
constexpr const char* k_bad_runtime_dir =
    "XDG_RUNTIME_DIR is invalid or not set in the environment";

std::optional<std::string> variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

std::expected<DisplayPtr, std::string> connected(wl_display* display) {
    if (!display) {
        return std::unexpected(std::string(k_not_found));
    }
    return DisplayPtr(display);
}

}  // namespace

DisplayEnvironment DisplayEnvironment::current() {
    return {.wayland_socket = variable("WAYLAND_SOCKET"),
            .wayland_display = variable("WAYLAND_DISPLAY"),
            .xdg_runtime_dir = variable("XDG_RUNTIME_DIR")};
}

std::expected<DisplayPtr, std::string> connect_display(const DisplayEnvironment& environment) {
    if (environment.wayland_socket) {
        // The library takes the inherited descriptor from the environment itself.
        return connected(wl_display_connect(nullptr));
    }
    if (!environment.wayland_display || environment.wayland_display->empty()) {
        return std::unexpected(std::string(k_not_found));
    }
    const std::string& name = *environment.wayland_display;
    if (name.front() == '/') {
        return connected(wl_display_connect(name.c_str()));
    }
    const auto& runtime_dir = environment.xdg_runtime_dir;
    if (!runtime_dir || runtime_dir->empty() || runtime_dir->front() != '/') {
        return std::unexpected(std::string(k_bad_runtime_dir));
    }
    const std::string path = *runtime_dir + "/" + name;
    return connected(wl_display_connect(path.c_str()));
}

}  // namespace devodiz::window_tracker::imp
