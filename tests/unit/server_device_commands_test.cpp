#include "commands/device_command.hpp"
#include "commands/device_runner.hpp"
#include "runtime/runtime.hpp"
#include "server/device_command_runner.hpp"

#include <gtest/gtest.h>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/use_future.hpp>

using namespace devodiz;
using nlohmann::json;
namespace asio = boost::asio;

namespace {

// These commands only await; a runtime of their own is enough.
server::CommandOutcome run(const commands::DeviceCommandTable& table, std::string_view name,
                           json args) {
    runtime::Runtime runtime(1, 1);
    asio::io_context io;
    // The table outlives the call: the pointer owns nothing.
    const commands::DeviceRunner runner(
        runtime, std::string("/data"), nullptr,
        std::shared_ptr<const commands::DeviceCommandTable>(std::shared_ptr<void>(), &table));
    auto future = asio::co_spawn(
        io, server::run_api_command(runner, std::string(name), std::move(args)), asio::use_future);
    io.run();
    runtime.shutdown();
    return future.get();
}

server::CommandOutcome run_registered(std::string_view name, json args) {
    return run(commands::device_commands(), name, std::move(args));
}

}  // namespace

TEST(DeviceCommandRunner, AnswersTheSortedRecordOrTheErrorText) {
    commands::DeviceCommandTable table;
    table.emplace(
        "recorded", [](commands::DeviceContext, json) -> asio::awaitable<commands::DeviceResult> {
            return []() -> asio::awaitable<commands::DeviceResult> {
                co_return commands::device_response(true, "fine", json{{"z", 1}, {"a", 2}});
            }();
        });
    table.emplace(
        "failing", [](commands::DeviceContext, json) -> asio::awaitable<commands::DeviceResult> {
            return []() -> asio::awaitable<commands::DeviceResult> {
                co_return std::unexpected(std::string("Lock failed and fallback also failed"));
            }();
        });
    EXPECT_EQ(run(table, "recorded", json::object()),
              server::CommandOutcome(R"({"data":{"a":2,"z":1},"message":"fine","success":true})"));
    EXPECT_EQ(run(table, "failing", json::object()),
              server::CommandOutcome(std::unexpected("Lock failed and fallback also failed")));
    EXPECT_EQ(run(table, "wifi_status", json::object()),
              server::CommandOutcome(
                  std::unexpected("Command wifi_status is not available in this build")));
}

TEST(DefaultDeviceRequests, AlwaysRefuseWithOneOfTwoMessages) {
    const std::string sink_given =
        R"({"message":"Selecting a default output isn't supported natively; volume/mute are controlled directly.","success":false})";
    const std::string sink_missing = R"({"message":"Sink ID or name is required","success":false})";
    const std::string source_given =
        R"({"message":"Selecting a default input isn't supported natively; mic volume/mute are controlled directly.","success":false})";
    const std::string source_missing =
        R"({"message":"Source ID or name is required","success":false})";
    struct Case {
        json args;
        bool named;
    };
    const Case cases[] = {
        {json{{"sink_id", "0"}, {"source_id", "0"}}, true},
        {json{{"sink_id", " "}, {"source_id", "no card"}}, true},
        {json{{"sink_id", ""}, {"source_id", ""}}, false},
        {json{{"sink_id", 0}, {"source_id", 0}}, false},
        {json{{"sink_id", nullptr}, {"source_id", json::array()}}, false},
        {json::object(), false},
        {json::array({"0"}), false},
        {json("sink_id"), false},
        {json(nullptr), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run_registered("audio_set_sink", c.args).value(),
                  c.named ? sink_given : sink_missing)
            << c.args.dump();
        EXPECT_EQ(run_registered("audio_set_source", c.args).value(),
                  c.named ? source_given : source_missing)
            << c.args.dump();
    }
}

TEST(InstallDependency, EchoesTheNameOrAsksForOne) {
    EXPECT_EQ(
        run_registered("install_dependency", json{{"name", "wlrctl"}}).value(),
        R"({"data":{"status":"manual_required"},"message":"Automatic installation is currently limited. Please use your package manager to install wlrctl.","success":true})");
    EXPECT_EQ(
        run_registered("install_dependency", json{{"name", "  "}}).value(),
        R"({"data":{"status":"manual_required"},"message":"Automatic installation is currently limited. Please use your package manager to install   .","success":true})");
    for (const json& args : {json{{"name", ""}}, json{{"name", 5}}, json::object(),
                             json::array({"wlrctl"}), json("wlrctl"), json(nullptr)}) {
        EXPECT_EQ(run_registered("install_dependency", args).value(),
                  R"({"message":"Dependency name required","success":false})")
            << args.dump();
    }
}
