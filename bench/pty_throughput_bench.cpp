// Throughput of terminal output on the native side: `yes | head -c <bytes>` in a real bash on a
// pseudo-terminal, with the shell's own reader and event path, beside a bare reader of the same
// command on a pseudo-terminal of its own (a blocking read of 1 MiB at a time, nothing else), in
// alternated rounds, so that the shell's figure reads as a share of what the kernel allows on
// this machine at this load.
//
// The shell's deliveries are consumed as a page consumes them: on the main loop each item is
// handed to the session's own view as the shell hands it (the session decides the delivery and
// counts it as owed to that page), decoded (its JSON, its long strings) and its text read, and
// only then let go, which is what opens the session's window of undelivered output again. A
// bench that kept the items would stall at that window and time the stall.
//
// Two terminal modes: raw (as bench/pty_page_throughput.mjs runs it), where the shell's path is
// what is measured, and cooked (the terminal as a user's program finds it), where the kernel
// turns every line end into CR LF and hands a reader a few hundred bytes a read, so that the
// kernel sets the pace for bare and shell alike. The figure that counts most, bytes reaching a
// real page, is bench/pty_page_throughput.mjs.
//
//   pty_throughput_bench [megabytes] [rounds]     (default 50, 3)
//
// Measured on the shared 8-core machine at load average 13-22, medians of three: raw, bare
// 32.5 MB/s and shell 21.7 (0.67 of bare); cooked, bare 7.9 and shell 8.5 (1.06).

#include "framework/app_core.hpp"
#include "pty/pty_spawn.hpp"
#include "pty/pty_state.hpp"
#include "pty/pty_write.hpp"

#include <glib.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

using namespace devodiz;
using Clock = std::chrono::steady_clock;

namespace {

/// The label of the page that starts the session and reads its output.
constexpr const char* k_view = "main";

/// How long one session may take before the run is given up.
constexpr auto k_session_deadline = std::chrono::minutes(2);

/// What one run counted after the start marker.
struct Run {
    std::size_t bytes = 0;
    std::size_t events = 0;  // reads for the bare reader
    double seconds = 0;
    double rate() const { return seconds > 0 ? static_cast<double>(bytes) / seconds / 1e6 : 0; }
};

std::string load_average() {
    std::string load;
    std::getline(std::ifstream("/proc/loadavg"), load);
    const auto third = load.find(' ', load.find(' ', load.find(' ') + 1) + 1);
    return load.substr(0, third);
}

/// The command both sides run; "G''O" is echoed as "GO", the start marker, which the command
/// line itself never shows.
std::string command(bool raw, long bytes) {
    return std::string(raw ? "stty raw -echo" : "stty -echo") + "; echo G''O; yes | head -c " +
           std::to_string(bytes) + "; exit\n";
}

/// The same command read by a bare reader on a terminal of its own, timed from the marker to
/// the end of the output.
std::optional<Run> bare_run(bool raw, long bytes) {
    // Made before the fork: the child of a threaded process must not allocate.
    const std::string line = command(raw, bytes);
    int terminal = -1;
    const pid_t child = ::forkpty(&terminal, nullptr, nullptr, nullptr);
    if (child < 0) {
        return std::nullopt;
    }
    if (child == 0) {
        ::execl("/bin/bash", "bash", "-c", line.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    std::vector<char> buffer(1024 * 1024);
    Run run;
    bool counting = false;
    std::string before;  // output before the marker, searched for it
    Clock::time_point first;
    for (;;) {
        const ssize_t n = ::read(terminal, buffer.data(), buffer.size());
        if (n <= 0) {
            break;  // EIO once every writer has closed the terminal
        }
        if (!counting) {
            before.append(buffer.data(), static_cast<std::size_t>(n));
            if (const auto at = before.find("GO"); at != std::string::npos) {
                counting = true;
                first = Clock::now();
                run.bytes = before.size() - at - 2;
            }
            continue;
        }
        run.bytes += static_cast<std::size_t>(n);
        ++run.events;
    }
    run.seconds = std::chrono::duration<double>(Clock::now() - first).count();
    ::close(terminal);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!counting) {
        return std::nullopt;
    }
    return run;
}

/// The shell's sessions, one at a time, with their deliveries consumed as a page does.
class ShellSide {
  public:
    ShellSide() {
        core_ = std::make_shared<framework::AppCore>(
            framework::Context{{}, {}, {}, framework::AssetStore::embedded()},
            std::vector<std::unique_ptr<framework::Plugin>>{},
            std::unordered_map<std::type_index, std::shared_ptr<void>>{});
        core_->delivery = std::make_shared<framework::DeliveryQueue>(
            [this](std::vector<framework::DeliveryQueue::Item> items) { consume(items); });
    }

    std::optional<Run> run(std::uint32_t id, bool raw, long bytes) {
        {
            std::lock_guard lock(mutex_);
            id_ = id;
            run_ = Run{};
            counting_ = ended_ = false;
            left_out_ = 0;
        }
        if (auto started = pty::pty_spawn(core_->handle(), state_, id, 200, 50, k_view); !started) {
            std::fprintf(stderr, "pty_spawn failed: %s\n", started.error().c_str());
            return std::nullopt;
        }
        (void)pty::pty_write(state_, id, command(raw, bytes));
        std::unique_lock lock(mutex_);
        if (!changed_.wait_for(lock, k_session_deadline, [&] { return ended_; })) {
            std::fprintf(stderr, "the session did not end within 2 minutes\n");
            return std::nullopt;
        }
        if (left_out_ != 0) {
            // The session released its own page: the figure would leave output out.
            std::fprintf(stderr, "%zu output events were not delivered to the page\n", left_out_);
            return std::nullopt;
        }
        run_.seconds = std::chrono::duration<double>(last_ - first_).count();
        return run_;
    }

  private:
    // Runs on the main loop with each batch, as the shell's flush hands a page its deliveries.
    void consume(const std::vector<framework::DeliveryQueue::Item>& items) {
        for (const auto& item : items) {
            // What the page holds until it has run the item.
            std::optional<framework::TakenNotice> held;
            if (item.watch) {
                held = item.watch->deliver_to(k_view);
                if (!held) {
                    std::lock_guard lock(mutex_);
                    ++left_out_;
                    continue;
                }
            }
            const auto decoded = nlohmann::json::parse(item.json, nullptr, false);
            if (!decoded.is_object()) {
                continue;
            }
            const std::string event = decoded.value("e", "");
            const auto found = decoded.find("p");
            if (found == decoded.end()) {
                continue;
            }
            const auto& payload = *found;
            std::lock_guard lock(mutex_);
            if (event == "pty://exit" && payload == id_) {
                // Delivered behind all of the session's output.
                ended_ = true;
                last_ = Clock::now();
                changed_.notify_all();
                continue;
            }
            if (event != "pty://output" || !payload.is_object() || payload.value("id", 0u) != id_) {
                continue;
            }
            std::string_view data;
            if (!item.texts.empty()) {
                gsize size = 0;
                const char* text = g_variant_get_string(item.texts.front().get(), &size);
                data = std::string_view(text, size);
            } else if (payload.contains("data") && payload["data"].is_string()) {
                data = payload["data"].get_ref<const std::string&>();
            }
            // A terminal reads every byte; counting the line ends reads them here.
            lines_ += static_cast<std::size_t>(std::count(data.begin(), data.end(), '\n'));
            if (!counting_) {
                if (const auto at = data.find("GO"); at != std::string_view::npos) {
                    counting_ = true;
                    first_ = Clock::now();
                    run_.bytes = data.size() - at - 2;
                }
                continue;
            }
            run_.bytes += data.size();
            ++run_.events;
        }
    }

    std::shared_ptr<framework::AppCore> core_;
    pty::PtyState state_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::uint32_t id_ = 0;  // the session being counted; all below guarded by mutex_
    Run run_;
    std::size_t lines_ = 0;
    std::size_t left_out_ = 0;
    bool counting_ = false;
    bool ended_ = false;
    Clock::time_point first_;
    Clock::time_point last_;
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const long megabytes = argc > 1 ? std::atol(argv[1]) : 50;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    const long bytes = megabytes * 1000 * 1000;
    ::setenv("SHELL", "/bin/bash", 1);

    // The main loop owns the default context, so the deliveries drain as in the shell.
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    std::thread main_thread([loop] { g_main_loop_run(loop); });
    ShellSide shell;
    std::uint32_t next_id = 1;

    std::printf("%ld bytes of yes per run, %d alternated rounds per mode; load average %s\n", bytes,
                rounds, load_average().c_str());
    int status = 0;
    for (const bool raw : {true, false}) {
        const char* mode = raw ? "raw" : "cooked";
        std::vector<double> bare_rates;
        std::vector<double> shell_rates;
        for (int round = 0; round < rounds && status == 0; ++round) {
            const auto bare = bare_run(raw, bytes);
            const auto ours = shell.run(next_id++, raw, bytes);
            if (!bare || !ours) {
                std::fprintf(stderr, "%s round %d failed\n", mode, round + 1);
                status = 1;
                break;
            }
            bare_rates.push_back(bare->rate());
            shell_rates.push_back(ours->rate());
            std::printf(
                "%s round %d: bare reader %.1f MB/s (%zu bytes, %zu reads); shell, consumed as a "
                "page does, %.1f MB/s (%zu bytes, %zu events); load average %s\n",
                mode, round + 1, bare->rate(), bare->bytes, bare->events, ours->rate(), ours->bytes,
                ours->events, load_average().c_str());
        }
        if (status != 0) {
            break;
        }
        const double bare_median = median(bare_rates);
        const double shell_median = median(shell_rates);
        std::printf("%s medians: bare reader %.1f MB/s, shell %.1f MB/s (%.2f of bare)\n", mode,
                    bare_median, shell_median, shell_median / bare_median);
    }
    std::printf("load average at the end %s\n", load_average().c_str());
    g_main_loop_quit(loop);
    main_thread.join();
    g_main_loop_unref(loop);
    std::fflush(stdout);
    std::_Exit(status);
}
