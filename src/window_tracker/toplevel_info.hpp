#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <span>
#include <string>

namespace devodiz::window_tracker::imp {

/// One window of another application, as the tracker keeps it and the interface receives it.
struct ToplevelInfo {
    std::uint32_t id = 0;  // the Wayland object id of the window's handle
    std::string title;     // valid UTF-8; empty until the compositor names it
    std::string app_id;    // valid UTF-8; empty until the compositor names it
    bool minimized = false;
    bool activated = false;

    bool operator==(const ToplevelInfo&) const = default;
};

/// {"id", "title", "app_id", "minimized", "activated"}, in that order.
nlohmann::ordered_json toplevel_json(const ToplevelInfo& info);

/// A JSON array of `toplevel_json` objects, in the order given.
nlohmann::ordered_json toplevel_list_json(std::span<const ToplevelInfo> list);

}  // namespace devodiz::window_tracker::imp
