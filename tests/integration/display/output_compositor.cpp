// The test compositor with output management only, for the real wlr-randr: a laptop panel and
// an external monitor to its right. It prints, one JSON line each,
//
//     {"socket": PATH}                                  once it listens
//     {"result": "succeeded|failed|cancelled", "outputs": [...]}   per applied configuration
//
// and runs until its standard input closes.

#include "fake_compositor.hpp"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <iostream>
#include <mutex>
#include <string>

using devodiz::test::FakeCompositor;
using devodiz::test::FakeOutput;

namespace {

std::mutex output_mutex;

void say(const nlohmann::json& line) {
    std::lock_guard lock(output_mutex);
    std::cout << line.dump() << std::endl;
}

nlohmann::json output_json(const FakeOutput& output) {
    const FakeOutput::Mode& mode = output.modes[output.current_mode];
    return {{"name", output.name},
            {"enabled", output.enabled},
            {"mode", std::to_string(mode.width) + "x" + std::to_string(mode.height) + "@" +
                         std::to_string(mode.refresh)},
            {"position", {output.x, output.y}},
            {"transform", output.transform},
            {"scale", output.scale}};
}

}  // namespace

int main() {
    FakeCompositor::Config config{.seat_versions = {}, .manager_version = std::nullopt};
    config.outputs = {
        {.name = "eDP-1",
         .description = "Built-in panel",
         .modes = {{1920, 1080, 60000, true}, {1280, 720, 60000, false}}},
        {.name = "HDMI-A-1",
         .description = "External monitor",
         .modes = {{2560, 1440, 59951, true}, {1920, 1080, 60000, false}},
         .x = 1920},
    };
    config.on_applied = [](const std::string& result, const std::vector<FakeOutput>& outputs) {
        nlohmann::json list = nlohmann::json::array();
        for (const FakeOutput& output : outputs) {
            list.push_back(output_json(output));
        }
        say({{"result", result}, {"outputs", list}});
    };
    FakeCompositor compositor(std::move(config));
    say({{"socket", compositor.socket_path()}});
    for (std::string line; std::getline(std::cin, line);) {
    }
    return 0;
}
