// The native side of one benchmark run, shared by the shell and the bare engine probe: it takes
// the page's reports, prints the figures as "bench <name> <value>" lines on stdout and ends the
// run. Main thread only.
#pragma once

#include "support/bench_page_script.hpp"

#include <glib.h>
#include <nlohmann/json.hpp>

#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace devodiz::bench {

class BenchSession {
  public:
    /// `quit` ends the program with the given status; it is called at most once.
    BenchSession(BenchMode mode, std::function<void(int status)> quit);
    ~BenchSession();
    BenchSession(const BenchSession&) = delete;
    BenchSession& operator=(const BenchSession&) = delete;

    BenchMode mode() const { return mode_; }

    /// One report of the page: "paint" (the time is taken here, when the report arrives; the
    /// page's own milestones in the value are printed beside it), "invoke-start" (the timed calls
    /// begin), "invoke" (the total ms of each batch of calls) or "error" (text). Fails, changing
    /// nothing, on an unknown name or a value of the wrong type.
    std::expected<void, std::string> on_report(std::string_view name, const nlohmann::json& value);

    /// Prints "bench mark_<what>_ms <ms since the process started>": a milestone of the start,
    /// to tell where the time to the first paint goes.
    void mark(std::string_view what) const;

  private:
    void end_after(guint delay_ms, int status);
    void measure_memory();
    /// CPU ms spent so far, split between this process and its descendants (the engine's web
    /// and network processes); nothing when /proc cannot be read.
    struct CpuSplit {
        double program = 0;  // ms
        double engine = 0;   // ms
    };
    static std::optional<CpuSplit> tree_cpu_ms();
    static gboolean on_end_timer(gpointer self);
    static gboolean on_idle_timer(gpointer self);
    static gboolean on_memory_timer(gpointer self);

    BenchMode mode_;
    std::function<void(int)> quit_;
    guint timer_ = 0;  // GLib source id, 0 when none is pending
    int end_status_ = 0;
    std::optional<CpuSplit> invoke_cpu_start_;  // when the timed calls began
    std::optional<CpuSplit> idle_cpu_start_;    // when the idle count began (after settling)
    bool ending_ = false;
};

}  // namespace devodiz::bench
