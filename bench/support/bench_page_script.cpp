#include "support/bench_page_script.hpp"

#include <nlohmann/json.hpp>

namespace devodiz::bench {
namespace {

constexpr std::string_view k_body = R"JS(
  const CALLS = 1000;
  const BATCHES = 5;  // the best batch is the one least disturbed by the rest of the machine
  const WARMUP_CALLS = 100;
  const SETTLE_MS = 1000;  // the page's own start-up work is over by then
  // Resolves with the page's own milestones, in ms since its navigation started.
  const afterFirstPaint = () =>
    new Promise((resolve) => {
      const twoFrames = () => {
        const dcl = performance.now();
        requestAnimationFrame(() => requestAnimationFrame(() => resolve({ dcl, frame: performance.now() })));
      };
      if (document.readyState === 'loading') {
        document.addEventListener('DOMContentLoaded', twoFrames, { once: true });
      } else {
        twoFrames();
      }
    });
  const roundTrips = async (count) => {
    for (let i = 0; i < count; i++) {
      const echoed = await call(i);
      if (!echoed || echoed.i !== i) throw new Error('call ' + i + ' came back as ' + JSON.stringify(echoed));
    }
  };
  afterFirstPaint()
    .then(async (page) => {
      if (MODE !== 'invoke') {
        await report('paint', page);
        return;
      }
      await new Promise((resolve) => setTimeout(resolve, SETTLE_MS));
      await roundTrips(WARMUP_CALLS);
      await report('invoke-start', 0);
      const batches = [];
      for (let b = 0; b < BATCHES; b++) {
        const started = performance.now();
        await roundTrips(CALLS);
        batches.push(performance.now() - started);
      }
      await report('invoke', batches);
    })
    .catch((e) => report('error', String(e && e.message !== undefined ? e.message : e)));
)JS";

}  // namespace

std::optional<BenchMode> parse_bench_mode(std::string_view text) {
    if (text == "invoke") {
        return BenchMode::Invoke;
    }
    if (text == "paint") {
        return BenchMode::Paint;
    }
    if (text == "memory") {
        return BenchMode::Memory;
    }
    return std::nullopt;
}

std::string_view bench_mode_name(BenchMode mode) {
    switch (mode) {
        case BenchMode::Invoke:
            return "invoke";
        case BenchMode::Paint:
            return "paint";
        case BenchMode::Memory:
            return "memory";
    }
    return "unknown";
}

std::string bench_page_script(BenchMode mode, const BenchPageHooks& hooks) {
    std::string s = "(() => {\n  'use strict';\n  if (window.top !== window) return;\n";
    s += "  const MODE = " + nlohmann::json(bench_mode_name(mode)).dump() + ";\n";
    s += "  const call = " + std::string(hooks.call) + ";\n";
    s += "  const report = " + std::string(hooks.report) + ";\n";
    s += k_body;
    s += "})();\n";
    return s;
}

}  // namespace devodiz::bench
