#pragma once

#include "window_tracker/wayland_objects.hpp"

#include <expected>
#include <optional>
#include <string>

namespace devodiz::window_tracker::imp {

/// The variables that name the compositor, by the Wayland client conventions.
struct DisplayEnvironment {
    std::optional<std::string> wayland_socket;   // WAYLAND_SOCKET: an inherited descriptor
    std::optional<std::string> wayland_display;  // WAYLAND_DISPLAY: a socket name or path
    std::optional<std::string> xdg_runtime_dir;  // XDG_RUNTIME_DIR

    /// The values of this process's environment.
    static DisplayEnvironment current();
};

/// Connects to the compositor the environment names. Unlike the client library's own default,
/// no display name is assumed: without WAYLAND_SOCKET and WAYLAND_DISPLAY, or with a relative
/// name and no absolute XDG_RUNTIME_DIR, nothing is tried. The error describes the failure.
std::expected<DisplayPtr, std::string> connect_display(const DisplayEnvironment& environment);

}  // namespace devodiz::window_tracker::imp
