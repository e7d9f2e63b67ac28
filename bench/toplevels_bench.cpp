// The window tracker's emission with 200 windows, as it runs at every `done`: take the table's
// mutex, snapshot the ready windows, order them by id and serialise the list as the event's
// payload. Goal: well under 1 ms.
//
//     build/…/toplevels_bench

#include "window_tracker/shared.hpp"
#include "window_tracker/toplevel_info.hpp"

#include <benchmark/benchmark.h>

#include <mutex>
#include <random>

using namespace devodiz::window_tracker::imp;

namespace {

constexpr int k_windows = 200;

/// 200 ready windows under ids as a compositor hands them out, inserted in shuffled order.
void fill(Shared& table) {
    std::vector<std::uint32_t> ids;
    for (int i = 0; i < k_windows; ++i) {
        ids.push_back(0xff000000u + static_cast<std::uint32_t>(i) * 3);
    }
    std::mt19937 random(42);
    std::shuffle(ids.begin(), ids.end(), random);
    for (const std::uint32_t id : ids) {
        table.infos[id] = ToplevelInfo{
            .id = id,
            .title = "Document " + std::to_string(id) + " — Some Editor: a longer window title",
            .app_id = "org.example.Editor",
            .minimized = id % 7 == 0,
            .activated = id % 11 == 0};
        table.ready[id] = true;
    }
}

void emission_with_200_windows(benchmark::State& state) {
    Shared table;
    fill(table);
    for (auto _ : state) {
        std::lock_guard lock(table.mutex);
        const std::vector<ToplevelInfo> list = snapshot(table);
        // What the emission hands the event layer, and the text it queues for the pages.
        const nlohmann::json payload(toplevel_list_json(list));
        std::string text = payload.dump();
        benchmark::DoNotOptimize(text);
    }
    state.SetLabel(std::to_string(k_windows) + " windows");
}
BENCHMARK(emission_with_200_windows)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
