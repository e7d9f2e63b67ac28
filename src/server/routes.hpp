#pragma once

#include "commands/device_command.hpp"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace devodiz::server {

/// One shell API route: an exact path and the device command it runs.
struct Route {
    std::string_view path;
    std::string_view command;
};

/// A route as the area tables give it: its path is "/" + `area` + "/" + `leaf`.
struct RouteParts {
    std::string_view area;
    std::string_view leaf;
    std::string_view command;
};

/// How many routes `areas` have: one per row.
constexpr std::size_t route_count(std::span<const commands::DeviceArea> areas) {
    std::size_t count = 0;
    for (const auto& area : areas) {
        count += area.rows.size();
    }
    return count;
}

/// The routes of `areas`, area by area in table order; `Count` is `route_count(areas)`. Made at
/// compile time, so a program that serves routes needs none of the commands' code.
template <std::size_t Count>
constexpr std::array<RouteParts, Count> route_parts(std::span<const commands::DeviceArea> areas) {
    std::array<RouteParts, Count> parts{};
    std::size_t next = 0;
    for (const auto& area : areas) {
        for (const auto& row : area.rows) {
            parts[next++] = RouteParts{area.route_area, commands::route_leaf(area, row), row.name};
        }
    }
    return parts;
}

/// Whether every route has a path of its own, each part non-empty and without a slash (so two
/// paths are equal exactly when their parts are).
template <std::size_t Count>
constexpr bool paths_unique(const std::array<RouteParts, Count>& parts) {
    for (std::size_t i = 0; i < Count; ++i) {
        const RouteParts& a = parts[i];
        if (a.area.empty() || a.leaf.empty() || a.area.find('/') != std::string_view::npos ||
            a.leaf.find('/') != std::string_view::npos) {
            return false;
        }
        for (std::size_t j = i + 1; j < Count; ++j) {
            if (a.area == parts[j].area && a.leaf == parts[j].leaf) {
                return false;
            }
        }
    }
    return true;
}

/// The routes of `parts` with their paths written out. It holds the paths' text, so it stays
/// where it is made.
class RouteTable {
  public:
    explicit RouteTable(std::span<const RouteParts> parts);
    RouteTable(const RouteTable&) = delete;
    RouteTable& operator=(const RouteTable&) = delete;

    std::span<const Route> routes() const { return routes_; }
    /// The command routed at `path`, compared byte for byte, or nothing.
    std::optional<std::string_view> find(std::string_view path) const;

  private:
    std::vector<std::string> paths_;
    std::vector<Route> routes_;
    std::vector<Route> by_path_;
};

/// All 51 routes, area by area.
std::span<const Route> api_routes();

/// The command routed at `path`, compared byte for byte (no decoding, no normalising, case
/// matters), or nothing.
std::optional<std::string_view> route_command(std::string_view path);

}  // namespace devodiz::server
