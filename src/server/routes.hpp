#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace devodiz::server {

/// One shell API route: an exact path and the device command it runs.
struct Route {
    std::string_view path;
    std::string_view command;
};

/// All 51 routes, area by area.
std::span<const Route> api_routes();

/// The command routed at `path`, compared byte for byte (no decoding, no normalising, case
/// matters), or nothing.
std::optional<std::string_view> route_command(std::string_view path);

}  // namespace devodiz::server
