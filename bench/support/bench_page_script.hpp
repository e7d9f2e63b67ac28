// The page side of the whole-process benchmarks. The shell and the bare engine probe inject the
// same script; only the two functions that reach native code differ, so both measure the same
// thing in the same order.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace devodiz::bench {

/// What one benchmark run measures.
enum class BenchMode {
    Invoke,  // 1,000 sequential round trips to native code and back
    Paint,   // process start to the page's first paint
    Memory,  // resident memory of the process tree, idle after the first paint
};

/// "invoke", "paint" or "memory"; nothing for any other text.
std::optional<BenchMode> parse_bench_mode(std::string_view text);
std::string_view bench_mode_name(BenchMode mode);

/// How the script reaches native code. Each is a JavaScript expression evaluating to a function:
/// `call(i)` returns a promise of the echoed `{ i }`, `report(name, value)` sends one result.
struct BenchPageHooks {
    std::string_view call;
    std::string_view report;
};

/// Waits for DOMContentLoaded and two animation frames (the first frame is then on screen), then
/// reports "paint" with `{ dcl, frame }`, the page's own ms since its navigation started, at
/// those two moments; in invoke mode it then waits for the page to settle, warms up, reports
/// "invoke-start" and then "invoke" with the total ms of each of 5 batches of 1,000 sequential
/// calls. A failure is reported
/// as "error" with its text.
std::string bench_page_script(BenchMode mode, const BenchPageHooks& hooks);

}  // namespace devodiz::bench
