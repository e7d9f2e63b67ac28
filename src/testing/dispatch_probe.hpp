#pragma once

#include "lib/command_handlers.hpp"
#include "lib/command_table.hpp"
#include "lib/test_hooks.hpp"

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <cstdint>

namespace devodiz::testing {

/// Lets the harness see how the dispatcher decoded a call and where it ran it, for every name of
/// the command table, without running the command itself. Managed state of the test build and
/// the dispatcher's interceptor: while it is on, every call of a table command that decodes is
/// answered by `answer` instead of its handler.
struct DispatchProbe final : lib::DispatchInterceptor {
    std::atomic<bool> enabled{false};
    std::atomic<std::uint64_t> runs{0};  // calls that got past decoding

    bool active() const override { return enabled.load(); }
    /// The call's own `__probeDelayMs` (a key the table does not know, so decoding ignores it),
    /// else 0.
    std::chrono::milliseconds delay(const nlohmann::json& raw_args) const override;
    /// {command, mode ("S"/"A"), mainThread, args (as decoded)}; counts the run.
    nlohmann::json answer(const lib::CommandSpec& table_entry,
                          const lib::CommandCall& call) override;
};

}  // namespace devodiz::testing
