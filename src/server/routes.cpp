#include "server/routes.hpp"

#include "commands/device_areas.hpp"

#include <algorithm>

namespace devodiz::server {
namespace {

constexpr auto k_shell_routes =
    route_parts<route_count(commands::k_device_areas)>(commands::k_device_areas);

static_assert(k_shell_routes.size() == 51);
static_assert(paths_unique(k_shell_routes), "every path is routed once");

}  // namespace

RouteTable::RouteTable(std::span<const RouteParts> parts) {
    paths_.reserve(parts.size());
    for (const RouteParts& route : parts) {
        paths_.push_back("/" + std::string(route.area) + "/" + std::string(route.leaf));
    }
    // The texts are all in place before any view of them is taken.
    for (std::size_t i = 0; i < parts.size(); ++i) {
        routes_.push_back(Route{paths_[i], parts[i].command});
    }
    by_path_ = routes_;
    std::ranges::sort(by_path_, {}, &Route::path);
}

std::optional<std::string_view> RouteTable::find(std::string_view path) const {
    const auto found = std::ranges::lower_bound(by_path_, path, {}, &Route::path);
    if (found == by_path_.end() || found->path != path) {
        return std::nullopt;
    }
    return found->command;
}

namespace {

const RouteTable& shell_routes() {
    static const RouteTable table(k_shell_routes);
    return table;
}

}  // namespace

std::span<const Route> api_routes() {
    return shell_routes().routes();
}

std::optional<std::string_view> route_command(std::string_view path) {
    return shell_routes().find(path);
}

}  // namespace devodiz::server
