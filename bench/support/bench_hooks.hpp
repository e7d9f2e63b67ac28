// Test build only: the shell's side of the whole-process benchmarks under bench/.
#pragma once

#include "framework/plugin.hpp"

#include <memory>

namespace devodiz::bench {

/// The "bench" plugin. With DEVODIZ_BENCH set to "invoke", "paint" or "memory" it adds the
/// benchmark page script to the application's pages and takes its reports
/// ("plugin:bench|report"); unset, it adds nothing and refuses every command. Any other value
/// is reported on stderr and leaves the benchmarks off.
std::unique_ptr<framework::Plugin> make_bench_plugin();

}  // namespace devodiz::bench
