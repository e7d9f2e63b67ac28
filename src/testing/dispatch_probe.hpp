#pragma once

#include "lib/command_handlers.hpp"
#include "lib/command_table.hpp"
#include "lib/test_hooks.hpp"

#include <nlohmann/json.hpp>

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace devodiz::testing {

/// Lets the harness see how the dispatcher decoded a call and where it ran it, for every name of
/// the command table, without running the command itself. Managed state of the test build and
/// the dispatcher's interceptor: while it is on, every call of a table command that decodes is
/// answered by `answer` instead of its handler.
struct DispatchProbe final : lib::DispatchInterceptor {
    std::atomic<bool> enabled{false};
    std::atomic<std::uint64_t> runs{0};  // calls that got past decoding

    bool active() const override { return enabled.load(); }
    /// The call's own `__probeDelayMs` (else 0) and `__probeTag` (else none): keys the table
    /// does not know, so decoding ignores them.
    lib::InterceptMark mark(const nlohmann::json& raw_args) const override;
    /// {command, mode ("S"/"A"), mainThread, args (as decoded)}; counts the run, and the run of
    /// its tag if it has one.
    nlohmann::json answer(const lib::CommandSpec& table_entry, const lib::CommandCall& call,
                          const lib::InterceptMark& mark) override;
    /// {tag: runs} of the tagged calls that got past decoding. The page's own calls (its health
    /// check among them) carry no tag, so a test counts only the calls it made itself.
    nlohmann::json tagged_runs() const;

  private:
    mutable std::mutex tagged_mutex_;
    std::map<std::string, std::uint64_t> tagged_;
};

}  // namespace devodiz::testing
