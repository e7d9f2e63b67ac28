#include "support/bench_session.hpp"

#include "support/bench_measure.hpp"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace devodiz::bench {
namespace {

// Long enough for the page's last reply to be delivered before the program ends.
constexpr guint k_settle_ms = 200;
// Start-up work (the page's first requests, the engine's caches, the shell's later start-up
// steps) is over this long after the first paint; only then is the idle CPU counted.
constexpr guint k_settle_before_idle_ms = 10000;
// The idle CPU is counted over this long; what is resident after it is what an idle shell costs.
constexpr guint k_idle_before_memory_ms = 5000;

void print_line(std::string_view name, const std::string& value) {
    std::fprintf(stdout, "bench %.*s %s\n", static_cast<int>(name.size()), name.data(),
                 value.c_str());
    std::fflush(stdout);
}

std::string ms_text(double ms) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", ms);
    return buf;
}

}  // namespace

BenchSession::BenchSession(BenchMode mode, std::function<void(int)> quit)
    : mode_(mode), quit_(std::move(quit)) {}

BenchSession::~BenchSession() {
    if (timer_ != 0) {
        g_source_remove(timer_);
    }
}

std::expected<void, std::string> BenchSession::on_report(std::string_view name,
                                                         const nlohmann::json& value) {
    if (ending_) {
        return std::unexpected("the benchmark run is over");
    }
    if (name == "error") {
        std::fprintf(
            stderr, "bench: the page's benchmark failed: %s\n",
            value.is_string() ? value.get_ref<const std::string&>().c_str() : value.dump().c_str());
        end_after(0, 1);
        return {};
    }
    if (name == "paint") {
        auto ms = ms_since_process_start();
        if (!ms) {
            std::fprintf(stderr, "bench: %s\n", ms.error().c_str());
            end_after(0, 1);
            return {};
        }
        print_line("paint_ms", ms_text(*ms));
        // The page's own view of the same moment tells start-up apart from loading the page.
        for (const char* key : {"dcl", "frame"}) {
            if (value.is_object() && value.contains(key) && value[key].is_number()) {
                print_line(std::string("page_") + key + "_ms", ms_text(value[key].get<double>()));
            }
        }
        if (mode_ == BenchMode::Paint) {
            end_after(k_settle_ms, 0);
        } else if (mode_ == BenchMode::Memory) {
            timer_ = g_timeout_add(k_settle_before_idle_ms, &BenchSession::on_idle_timer, this);
        }
        return {};
    }
    if (name == "invoke-start") {
        invoke_cpu_start_ = tree_cpu_ms();
        return {};
    }
    if (name == "invoke") {
        std::vector<double> batches;
        for (const auto& ms : value.is_array() ? value : nlohmann::json::array()) {
            if (!ms.is_number()) {
                break;
            }
            batches.push_back(ms.get<double>());
        }
        if (batches.empty() || batches.size() != value.size()) {
            return std::unexpected("the invoke report needs a list of batch times in ms");
        }
        if (auto now = tree_cpu_ms(); now && invoke_cpu_start_) {
            // Both sides of a round trip, per batch: the program's threads and the engine's.
            const auto n = static_cast<double>(batches.size());
            const double program = (now->program - invoke_cpu_start_->program) / n;
            const double engine = (now->engine - invoke_cpu_start_->engine) / n;
            print_line("invoke_cpu_ms", ms_text(program + engine));
            print_line("invoke_cpu_program_ms", ms_text(program));
            print_line("invoke_cpu_engine_ms", ms_text(engine));
        }
        std::sort(batches.begin(), batches.end());
        print_line("invoke_best_ms", ms_text(batches.front()));
        print_line("invoke_median_ms", ms_text(batches[batches.size() / 2]));
        end_after(k_settle_ms, 0);
        return {};
    }
    return std::unexpected("unknown benchmark report `" + std::string(name) + "`");
}

std::optional<BenchSession::CpuSplit> BenchSession::tree_cpu_ms() {
    auto tree = process_tree(::getpid());
    if (!tree) {
        return std::nullopt;
    }
    std::vector<pid_t> descendants;
    for (std::size_t i = 1; i < tree->size(); ++i) {
        descendants.push_back((*tree)[i].pid);
    }
    return CpuSplit{cpu_ms({tree->front().pid}), cpu_ms(descendants)};
}

void BenchSession::mark(std::string_view what) const {
    if (auto ms = ms_since_process_start()) {
        print_line("mark_" + std::string(what) + "_ms", ms_text(*ms));
    }
}

void BenchSession::end_after(guint delay_ms, int status) {
    if (ending_) {
        return;
    }
    ending_ = true;
    end_status_ = status;
    if (timer_ != 0) {
        g_source_remove(timer_);
    }
    timer_ = g_timeout_add(delay_ms, &BenchSession::on_end_timer, this);
}

void BenchSession::measure_memory() {
    if (auto now = tree_cpu_ms(); now && idle_cpu_start_) {
        // What the program and the engine do while nobody uses them.
        print_line("idle_cpu_ms", ms_text(now->program + now->engine - idle_cpu_start_->program -
                                          idle_cpu_start_->engine));
    }
    auto tree = tree_memory(::getpid());
    if (!tree) {
        std::fprintf(stderr, "bench: %s\n", tree.error().c_str());
        end_after(0, 1);
        return;
    }
    for (const auto& p : tree->processes) {
        std::fprintf(stderr, "bench: process %d %s rss %llu KiB pss %llu KiB\n", p.pid,
                     p.name.c_str(), static_cast<unsigned long long>(p.rss),
                     static_cast<unsigned long long>(p.pss));
    }
    print_line("processes", std::to_string(tree->processes.size()));
    print_line("rss_kib", std::to_string(tree->rss));
    print_line("pss_kib", std::to_string(tree->pss));
    std::vector<pid_t> pids;
    for (const auto& p : tree->processes) {
        pids.push_back(p.pid);
    }
    if (auto distinct = distinct_resident_kib(pids)) {
        print_line("distinct_kib", std::to_string(*distinct));
    } else {
        std::fprintf(stderr, "bench: %s\n", distinct.error().c_str());
    }
    end_after(0, 0);
}

gboolean BenchSession::on_end_timer(gpointer self) {
    auto* session = static_cast<BenchSession*>(self);
    session->timer_ = 0;
    session->quit_(session->end_status_);
    return G_SOURCE_REMOVE;
}

gboolean BenchSession::on_idle_timer(gpointer self) {
    auto* session = static_cast<BenchSession*>(self);
    session->idle_cpu_start_ = tree_cpu_ms();
    session->timer_ = g_timeout_add(k_idle_before_memory_ms, &BenchSession::on_memory_timer, self);
    return G_SOURCE_REMOVE;
}

gboolean BenchSession::on_memory_timer(gpointer self) {
    auto* session = static_cast<BenchSession*>(self);
    session->timer_ = 0;
    session->measure_memory();
    return G_SOURCE_REMOVE;
}

}  // namespace devodiz::bench
