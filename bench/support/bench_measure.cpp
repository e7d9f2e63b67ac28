#include "support/bench_measure.hpp"

#include "runtime/unique_fd.hpp"

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <sstream>
#include <string_view>
#include <unordered_set>

namespace devodiz::bench {
namespace {

std::optional<std::string> read_file(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// The fields of a /proc/<pid>/stat line after the command name, which may itself hold spaces
/// and parentheses: field 3 ("state") is element 0.
struct StatLine {
    std::string name;
    std::vector<std::string> fields;
};

std::optional<StatLine> parse_stat(const std::string& text) {
    const auto open = text.find('(');
    const auto close = text.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open) {
        return std::nullopt;
    }
    StatLine line{text.substr(open + 1, close - open - 1), {}};
    std::istringstream rest(text.substr(close + 1));
    for (std::string field; rest >> field;) {
        line.fields.push_back(field);
    }
    return line;
}

template <class T>
std::optional<T> to_number(std::string_view text) {
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

constexpr std::size_t k_ppid_field = 1;        // field 4 of the stat line
constexpr std::size_t k_starttime_field = 19;  // field 22 of the stat line

/// Rss and Pss of one process in KiB, from its smaps rollup.
std::optional<ProcessMemory> memory_of(pid_t pid, std::string name) {
    auto text = read_file("/proc/" + std::to_string(pid) + "/smaps_rollup");
    if (!text) {
        return std::nullopt;
    }
    ProcessMemory m{pid, std::move(name), 0, 0};
    bool seen_rss = false;
    std::istringstream lines(*text);
    for (std::string key; lines >> key;) {
        std::string value;
        if (!(lines >> value)) {
            break;
        }
        if (key == "Rss:" || key == "Pss:") {
            auto kib = to_number<std::uint64_t>(value);
            if (!kib) {
                return std::nullopt;
            }
            (key == "Rss:" ? m.rss : m.pss) = *kib;
            seen_rss = seen_rss || key == "Rss:";
        }
        lines.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
    return seen_rss ? std::optional(m) : std::nullopt;
}

constexpr std::uint64_t k_page_present = 1ULL << 63;
constexpr std::uint64_t k_frame_mask = (1ULL << 55) - 1;
constexpr std::size_t k_pagemap_chunk = 4096;  // entries read at a time

/// Adds the frames of every resident page of `pid` to `frames`. False when the process has
/// ended; an error when frame numbers are hidden from this process.
std::expected<bool, std::string> add_frames(pid_t pid, std::unordered_set<std::uint64_t>& frames) {
    const std::string dir = "/proc/" + std::to_string(pid);
    auto maps = read_file(dir + "/maps");
    runtime::UniqueFd pagemap(::open((dir + "/pagemap").c_str(), O_RDONLY | O_CLOEXEC));
    if (!maps || pagemap.get() < 0) {
        return false;
    }
    const auto page = static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
    std::vector<std::uint64_t> entries(k_pagemap_chunk);
    std::istringstream lines(*maps);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string range, perms;
        fields >> range >> perms;
        const auto dash = range.find('-');
        // Reservations without access (the engine's large address-space cages) hold no pages.
        if (dash == std::string::npos || perms.starts_with("---")) {
            continue;
        }
        std::uint64_t start = 0;
        std::uint64_t end = 0;
        std::from_chars(range.data(), range.data() + dash, start, 16);
        std::from_chars(range.data() + dash + 1, range.data() + range.size(), end, 16);
        for (std::uint64_t first = start / page; first < end / page;) {
            const std::size_t count = static_cast<std::size_t>(
                std::min<std::uint64_t>(k_pagemap_chunk, end / page - first));
            const ssize_t got =
                ::pread(pagemap.get(), entries.data(), count * sizeof(std::uint64_t),
                        static_cast<off_t>(first * sizeof(std::uint64_t)));
            if (got <= 0) {
                break;  // the vsyscall page and other special mappings cannot be read
            }
            const std::size_t read_count = static_cast<std::size_t>(got) / sizeof(std::uint64_t);
            for (std::size_t i = 0; i < read_count; ++i) {
                if ((entries[i] & k_page_present) == 0) {
                    continue;
                }
                const std::uint64_t frame = entries[i] & k_frame_mask;
                if (frame == 0) {
                    return std::unexpected(
                        "page frame numbers are hidden from this process (it needs root)");
                }
                frames.insert(frame);
            }
            first += read_count;
        }
    }
    return true;
}

}  // namespace

std::expected<double, std::string> ms_since_process_start() {
    auto text = read_file("/proc/self/stat");
    if (!text) {
        return std::unexpected("/proc/self/stat cannot be read");
    }
    auto stat = parse_stat(*text);
    if (!stat || stat->fields.size() <= k_starttime_field) {
        return std::unexpected("/proc/self/stat has no start time");
    }
    auto ticks = to_number<std::uint64_t>(stat->fields[k_starttime_field]);
    const long ticks_per_second = ::sysconf(_SC_CLK_TCK);
    if (!ticks || ticks_per_second <= 0) {
        return std::unexpected("/proc/self/stat has a malformed start time");
    }
    // The start time counts from boot, suspend included: the boot-time clock.
    timespec now{};
    ::clock_gettime(CLOCK_BOOTTIME, &now);
    const double now_ms = static_cast<double>(now.tv_sec) * 1e3 + now.tv_nsec / 1e6;
    const double start_ms = static_cast<double>(*ticks) * 1e3 / ticks_per_second;
    return now_ms - start_ms;
}

std::expected<std::vector<TreeProcess>, std::string> process_tree(pid_t root) {
    std::multimap<pid_t, TreeProcess> children;  // by parent
    std::optional<TreeProcess> top;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
        const auto pid = to_number<pid_t>(entry.path().filename().string());
        if (!pid) {
            continue;
        }
        auto text = read_file(entry.path().string() + "/stat");
        auto stat = text ? parse_stat(*text) : std::nullopt;
        if (!stat || stat->fields.size() <= k_ppid_field) {
            continue;  // ended while the list was read
        }
        if (*pid == root) {
            top = TreeProcess{*pid, stat->name};
        }
        if (auto parent = to_number<pid_t>(stat->fields[k_ppid_field])) {
            children.emplace(*parent, TreeProcess{*pid, stat->name});
        }
    }
    if (ec) {
        return std::unexpected("/proc cannot be listed: " + ec.message());
    }
    if (!top) {
        return std::unexpected("process " + std::to_string(root) + " is not in /proc");
    }
    std::vector<TreeProcess> tree{*top};
    // Breadth first: the list grows while it is walked.
    for (std::size_t i = 0; i < tree.size(); ++i) {
        const auto [first, last] = children.equal_range(tree[i].pid);
        for (auto it = first; it != last; ++it) {
            tree.push_back(it->second);
        }
    }
    return tree;
}

std::expected<TreeMemory, std::string> tree_memory(pid_t root) {
    auto processes = process_tree(root);
    if (!processes) {
        return std::unexpected(processes.error());
    }
    TreeMemory tree;
    for (const auto& p : *processes) {
        if (auto m = memory_of(p.pid, p.name)) {
            tree.processes.push_back(*m);
        } else if (p.pid == root) {
            return std::unexpected("the memory of process " + std::to_string(root) +
                                   " cannot be read from /proc");
        }
    }
    for (const auto& p : tree.processes) {
        tree.rss += p.rss;
        tree.pss += p.pss;
    }
    return tree;
}

double cpu_ms(const std::vector<pid_t>& pids) {
    std::uint64_t ns = 0;
    for (const pid_t pid : pids) {
        std::error_code ec;
        const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
        for (const auto& task : std::filesystem::directory_iterator(tasks, ec)) {
            // The first field is the time the thread has spent on a CPU, in ns.
            auto text = read_file(task.path().string() + "/schedstat");
            if (!text) {
                continue;
            }
            const auto space = text->find(' ');
            if (auto on_cpu = to_number<std::uint64_t>(std::string_view(*text).substr(0, space))) {
                ns += *on_cpu;
            }
        }
    }
    return static_cast<double>(ns) / 1e6;
}

std::expected<std::uint64_t, std::string> distinct_resident_kib(const std::vector<pid_t>& pids) {
    std::unordered_set<std::uint64_t> frames;
    for (const pid_t pid : pids) {
        if (auto added = add_frames(pid, frames); !added) {
            return std::unexpected(added.error());
        }
    }
    return frames.size() * (static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE)) / 1024);
}

}  // namespace devodiz::bench
