// Whole-process figures read from /proc, the same way for the shell and the bare engine probe.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <expected>
#include <string>
#include <vector>

namespace devodiz::bench {

/// Milliseconds from this process's start (its fork, as the kernel records it) to now. The
/// kernel keeps the start in clock ticks, so the figure is exact to one tick (10 ms at 100 Hz).
/// Fails, with the reason, when /proc/self/stat cannot be read or parsed.
std::expected<double, std::string> ms_since_process_start();

struct TreeProcess {
    pid_t pid = 0;
    std::string name;  // the kernel's short command name
};

/// `root` first, then every process descended from it (the engine's web and network
/// processes). Fails, with the reason, when `root` is not running.
std::expected<std::vector<TreeProcess>, std::string> process_tree(pid_t root);

/// CPU time spent so far by every thread of the processes, in ms (kept by the scheduler in ns).
/// Threads that have ended and processes that end while they are read are left out.
double cpu_ms(const std::vector<pid_t>& pids);

struct ProcessMemory {
    pid_t pid = 0;
    std::string name;       // the kernel's short command name
    std::uint64_t rss = 0;  // KiB
    std::uint64_t pss = 0;  // KiB: shared pages split among the processes that map them
};

struct TreeMemory {
    std::vector<ProcessMemory> processes;  // the root first, then its descendants
    std::uint64_t rss = 0;                 // KiB, summed
    std::uint64_t pss = 0;                 // KiB, summed
};

/// Memory of the processes of `root`'s tree. A descendant that ends while it is read is left out;
/// fails, with the reason, only when the root itself cannot be read.
std::expected<TreeMemory, std::string> tree_memory(pid_t root);

/// Resident memory of the processes with each physical page counted once, in KiB: what they hold
/// between them, whatever other processes on the machine map the same pages (which skews PSS).
/// A process that ends while it is read is left out. Needs the right to read page frame numbers
/// (root); fails, with the reason, without it.
std::expected<std::uint64_t, std::string> distinct_resident_kib(const std::vector<pid_t>& pids);

}  // namespace devodiz::bench
