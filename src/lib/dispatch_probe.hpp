#pragma once

// Test build only: lets the harness see how the dispatcher decoded a call and where it ran it,
// for every name of the command table, without running the command itself.

#include "lib/command_handlers.hpp"
#include "lib/command_table.hpp"

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <cstdint>

namespace devodiz::lib {

/// Shared state of the probe (managed state of the test build). While it is on, every call of
/// a table command that decodes is answered by `answer` instead of its handler.
struct DispatchProbe {
    std::atomic<bool> enabled{false};
    std::atomic<std::uint64_t> runs{0};  // calls that got past decoding

    /// {command, mode ("S"/"A"), mainThread, args (as decoded)}; counts the run.
    nlohmann::json answer(const CommandSpec& table_entry, const CommandCall& call);
};

/// How long an asynchronous call waits before the probe answers: the call's own
/// `__probeDelayMs` (a key the table does not know, so decoding ignores it), else 0.
std::chrono::milliseconds probe_delay(const nlohmann::json& raw_args);

}  // namespace devodiz::lib
