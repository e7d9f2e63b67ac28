#include "commands/device_command.hpp"
#include "commands/network/registry.hpp"
#include "lib/command_views.hpp"
#include "server/routes.hpp"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

using devodiz::server::api_routes;
using devodiz::server::route_command;

namespace {

// The interface's 50 device commands, as the bridge's command table names them, and the one
// command only the shell API offers.
std::set<std::string> bridge_device_commands() {
    std::set<std::string> names;
    for (const auto& command : devodiz::lib::command_specs()) {
        if (command.device) {
            names.insert(std::string(command.name));
        }
    }
    return names;
}
const std::string k_shell_api_only = "download_offline_map";

// The path a command's route must have, by the naming rules of the shell API.
std::string expected_path(const std::string& command) {
    static const std::map<std::string, std::string> own_names = {
        {"bluetooth_status", "/bluetooth/status"},
        {"toggle_bluetooth", "/bluetooth/toggle"},
        {"scan_bluetooth", "/bluetooth/scan"},
        {"list_paired_devices", "/bluetooth/list_paired"},
        {"connect_device", "/bluetooth/connect"},
        {"disconnect_device", "/bluetooth/disconnect"},
        {"pair_device", "/bluetooth/pair"},
        {"remove_device", "/bluetooth/remove"},
        {"device_info", "/bluetooth/info"},
        {"check_dependencies", "/health/check"},
        {"install_dependency", "/health/install"},
        {"download_offline_map", "/maps/download_offline"},
    };
    if (const auto found = own_names.find(command); found != own_names.end()) {
        return found->second;
    }
    for (const char* area : {"audio", "display", "window"}) {
        const std::string prefix = std::string(area) + "_";
        if (command.starts_with(prefix)) {
            return "/" + std::string(area) + "/" + command.substr(prefix.size());
        }
    }
    const std::set<std::string> power = {"lock", "logout", "reboot", "shutdown"};
    return (power.contains(command) ? "/power/" : "/network/") + command;
}

}  // namespace

TEST(Routes, RouteEveryDeviceCommandOnceByTheNamingRules) {
    const std::set<std::string> k_device_commands = bridge_device_commands();
    ASSERT_EQ(k_device_commands.size(), 50u);
    std::set<std::string> routed;
    std::set<std::string> paths;
    for (const auto& route : api_routes()) {
        const std::string command(route.command);
        EXPECT_TRUE(k_device_commands.contains(command) || command == k_shell_api_only)
            << command << " is not a device command";
        EXPECT_TRUE(routed.insert(command).second) << command << " is routed twice";
        EXPECT_TRUE(paths.insert(std::string(route.path)).second) << route.path;
        EXPECT_EQ(route.path, expected_path(command));
        EXPECT_EQ(route_command(route.path), route.command);
    }
    EXPECT_EQ(api_routes().size(), 51u);
    EXPECT_EQ(routed.size(), k_device_commands.size() + 1);
}

// Both directions against the table the shell itself builds from its areas: a command an area
// registers without a route is unreachable from the agent, and a route whose area stopped
// registering its command would answer "unknown command" for a path the API promises.
TEST(Routes, RoutesAndRegisteredDeviceCommandsMatchBothWays) {
    std::set<std::string> routed;
    const auto& registered = devodiz::commands::device_commands();
    for (const auto& route : api_routes()) {
        routed.insert(std::string(route.command));
        EXPECT_TRUE(registered.contains(std::string(route.command)))
            << route.path << " routes to " << route.command << ", which no area registers";
    }
    for (const auto& [name, command] : registered) {
        EXPECT_TRUE(routed.contains(name)) << name << " is registered but has no route";
    }
}

namespace {

using devodiz::bridge::CommandCall;
using devodiz::bridge::CommandResult;
using devodiz::bridge::CommandRow;
using devodiz::commands::DeviceArea;
using devodiz::commands::DeviceContext;
using devodiz::commands::DeviceRow;
using devodiz::commands::DeviceTask;
using devodiz::lib::CommandMode;
using devodiz::lib::CommandSpec;
using devodiz::lib::HostArea;

DeviceTask probe(DeviceContext, nlohmann::json) {
    co_return devodiz::commands::device_response(true, "probe");
}

CommandResult capture(const CommandCall&) {
    return nullptr;
}

constexpr CommandRow k_host_rows[] = {{"capture_screen", CommandMode::Sync, {}, capture}};
constexpr HostArea k_host[] = {k_host_rows};
constexpr DeviceRow k_test_rows[] = {{"test_probe", probe}, {"test_quiet", probe, "hush", false}};
constexpr DeviceArea k_test_areas[] = {devodiz::commands::network::k_area,
                                       {"test", "test_", k_test_rows}};
constexpr auto k_joined =
    devodiz::lib::join_commands<devodiz::lib::command_count(k_host, k_test_areas)>(k_host,
                                                                                   k_test_areas);

}  // namespace

// The bridge's commands and the shell API's routes are both made from the areas' tables: a row
// added to a table is a command on the bridge and a route, and only there.
TEST(CommandTables, ARowOfAnAreaTableIsABridgeCommandAndARoute) {
    ASSERT_EQ(k_joined.size(), 1u + 10u + 1u);  // the host command, network's rows, test_probe
    EXPECT_EQ(k_joined.front().name, "capture_screen");
    const auto added = std::ranges::find(k_joined, "test_probe", &CommandSpec::name);
    ASSERT_NE(added, k_joined.end());
    EXPECT_TRUE(added->device);
    EXPECT_EQ(added->mode, CommandMode::Async);
    ASSERT_EQ(added->args.size(), 1u);
    EXPECT_EQ(added->args.front().key, "args");
    EXPECT_EQ(std::ranges::count(k_joined, "test_quiet", &CommandSpec::name), 0)
        << "a row reached only through the shell API is not on the bridge";

    static constexpr auto k_parts =
        devodiz::server::route_parts<devodiz::server::route_count(k_test_areas)>(k_test_areas);
    const devodiz::server::RouteTable routes(k_parts);
    EXPECT_EQ(routes.routes().size(), 12u);
    EXPECT_EQ(routes.find("/test/probe"), "test_probe");
    EXPECT_EQ(routes.find("/test/hush"), "test_quiet");
    EXPECT_EQ(routes.find("/network/wifi_status"), "wifi_status");
    for (const char* path : {"/test/test_probe", "/test/quiet", "/test/probe/", "/Test/probe"}) {
        EXPECT_EQ(routes.find(path), std::nullopt) << path;
    }
    EXPECT_EQ(route_command("/test/probe"), std::nullopt) << "the shell's own routes are apart";
    EXPECT_FALSE(devodiz::commands::device_commands().contains("test_probe"));
}

TEST(CommandTables, RefuseUnsortedRepeatedOrUnprefixedRows) {
    static constexpr DeviceRow unsorted[] = {{"test_b", probe}, {"test_a", probe}};
    static constexpr DeviceRow repeated[] = {{"test_a", probe}, {"test_a", probe}};
    static constexpr DeviceRow unprefixed[] = {{"other", probe}};
    static constexpr DeviceRow own_route[] = {{"other", probe, "other"}};
    EXPECT_FALSE(devodiz::commands::well_formed({"test", "test_", unsorted}));
    EXPECT_FALSE(devodiz::commands::well_formed({"test", "test_", repeated}));
    EXPECT_FALSE(devodiz::commands::well_formed({"test", "test_", unprefixed}));
    EXPECT_TRUE(devodiz::commands::well_formed({"test", "test_", own_route}));

    static constexpr DeviceRow clash[] = {{"capture_screen", probe}};
    static constexpr DeviceArea clashing[] = {{"test", "", clash}};
    static constexpr auto joined =
        devodiz::lib::join_commands<devodiz::lib::command_count(k_host, clashing)>(k_host,
                                                                                   clashing);
    EXPECT_FALSE(devodiz::lib::names_unique(joined));
    EXPECT_TRUE(devodiz::lib::names_unique(k_joined));

    static constexpr DeviceRow same_leaf[] = {{"test_a", probe, "x"}, {"test_b", probe, "x"}};
    static constexpr DeviceArea same_route[] = {{"test", "test_", same_leaf}};
    EXPECT_FALSE(devodiz::server::paths_unique(devodiz::server::route_parts<2>(same_route)));
    EXPECT_TRUE(devodiz::server::paths_unique(devodiz::server::route_parts<12>(k_test_areas)));
}
