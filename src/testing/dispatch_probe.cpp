#include "testing/dispatch_probe.hpp"

#include "runtime/main_thread.hpp"

namespace devodiz::testing {

nlohmann::json DispatchProbe::answer(const lib::CommandSpec& table_entry,
                                     const lib::CommandCall& call) {
    runs.fetch_add(1);
    return {{"command", std::string(table_entry.name)},
            {"mode", table_entry.mode == lib::CommandMode::Sync ? "S" : "A"},
            {"mainThread", runtime::is_main_thread()},
            {"args", call.args.describe()}};
}

std::chrono::milliseconds DispatchProbe::delay(const nlohmann::json& raw_args) const {
    auto it = raw_args.find("__probeDelayMs");
    if (it == raw_args.end() || !it->is_number_unsigned()) {
        return std::chrono::milliseconds(0);
    }
    return std::chrono::milliseconds(it->get<std::uint64_t>());
}

}  // namespace devodiz::testing
