#pragma once

#include "commands/device_record.hpp"
#include "commands/device_seams.hpp"

#include <boost/asio/awaitable.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <expected>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>

namespace devodiz::runtime {
class Runtime;
}

namespace devodiz::commands {

/// What a device command may use of the shell: the runtime its work runs on, the
/// application's data directory (or why it could not be found) and the build's seams (none in
/// the product). Made for each call by the device runner; the runtime outlives the call.
struct DeviceContext {
    runtime::Runtime& runtime;
    std::expected<std::string, std::string> data_dir;
    DeviceSeams seams = {};
};

/// A device command: one JSON value `args` in, a record or an error text out. The same function
/// serves the interface's command and the shell API's route. It runs as a runtime task; blocking
/// work inside it goes to the runtime's blocking pool.
using DeviceResult = std::expected<DeviceRecord, std::string>;
using DeviceTask = boost::asio::awaitable<DeviceResult>;
using DeviceHandler = DeviceTask (*)(DeviceContext context, nlohmann::json args);

/// One row of an area's command table. Every device command runs as a task and takes one JSON
/// value, so the row names no mode or argument schema of its own.
struct DeviceRow {
    std::string_view name;  // the command name, on the bridge and for the runner
    DeviceHandler run;
    /// The last part of its shell API path when the rule (the name without the area's prefix)
    /// does not give it.
    std::string_view route = {};
    bool on_bridge = true;  // false: reached only through the shell API
};

/// An area writes each of its commands once, as one `row(name[, route[, on_bridge]])` of its
/// table's list macro (`DEVODIZ_NETWORK_COMMANDS(row)` and so on, in its registry.hpp): the
/// name, whose handler is defined in the area's file of that name; the last part of its route
/// when the rule does not give it; `false` when it is not on the bridge. The list expands once
/// with `DEVODIZ_DEVICE_HANDLER`, declaring the handlers, and once with `DEVODIZ_DEVICE_ROW`,
/// making the rows; the build takes the command files from the same list.
#define DEVODIZ_DEVICE_HANDLER(name, ...) \
    DeviceTask name(DeviceContext context, nlohmann::json args);
#define DEVODIZ_DEVICE_ROW(name, ...) DeviceRow{#name, name __VA_OPT__(, ) __VA_ARGS__},

/// An area's commands, sorted by name, and where its routes live: "/" + `route_area` + "/" +
/// the row's route, which is its name without `name_prefix` unless the row gives its own.
struct DeviceArea {
    std::string_view route_area;
    std::string_view name_prefix;
    std::span<const DeviceRow> rows;
};

/// The last part of `row`'s shell API path.
constexpr std::string_view route_leaf(const DeviceArea& area, const DeviceRow& row) {
    if (!row.route.empty()) {
        return row.route;
    }
    return row.name.substr(row.name.starts_with(area.name_prefix) ? area.name_prefix.size() : 0);
}

/// Whether an area's table is well formed: sorted by name without repeats, and every row without
/// a route of its own carries the area's prefix.
constexpr bool well_formed(const DeviceArea& area) {
    const auto rows = area.rows;
    const bool sorted = std::ranges::adjacent_find(rows, std::ranges::greater_equal{},
                                                   &DeviceRow::name) == rows.end();
    return sorted && std::ranges::all_of(rows, [&](const DeviceRow& row) {
               return !row.route.empty() || row.name.starts_with(area.name_prefix);
           });
}

/// A table of device commands by name that a caller may extend (the test servers add their
/// own); the shell's own is `device_commands()`.
using DeviceCommand = std::function<DeviceTask(DeviceContext context, nlohmann::json args)>;
using DeviceCommandTable = std::map<std::string, DeviceCommand, std::less<>>;

/// Every area's device commands by name, made once from the areas' tables.
const DeviceCommandTable& device_commands();

}  // namespace devodiz::commands
