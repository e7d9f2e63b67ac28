// Throughput of terminal output on the native side: `yes | head -c <bytes>` in a real bash on a
// pseudo-terminal, counted by a native listener, where the kernel's terminal layer usually sets
// the pace. A main loop drains the page deliveries, as the shell's would, and a page that is not
// there takes them at once. The figure that counts, bytes reaching a real page, is
// bench/pty_page_throughput.mjs.
//
//   pty_throughput_bench [megabytes]     (default 50)

#include "framework/app_core.hpp"
#include "pty/pty_spawn.hpp"
#include "pty/pty_state.hpp"
#include "pty/pty_write.hpp"

#include <glib.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

using namespace devodiz;
using Clock = std::chrono::steady_clock;

int main(int argc, char** argv) {
    const long megabytes = argc > 1 ? std::atol(argv[1]) : 50;
    const long bytes = megabytes * 1000 * 1000;
    ::setenv("SHELL", "/bin/bash", 1);

    // The main loop owns the default context, so the deliveries drain as in the shell.
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    std::thread main_thread([loop] { g_main_loop_run(loop); });

    auto core = std::make_shared<framework::AppCore>(
        framework::Context{{}, {}, {}, framework::AssetStore::embedded()},
        std::vector<std::unique_ptr<framework::Plugin>>{},
        std::unordered_map<std::type_index, std::shared_ptr<void>>{});
    // Deliveries are drained on the main loop as the shell's are; there is no page to run them.
    core->delivery = std::make_shared<framework::DeliveryQueue>(
        [](std::vector<framework::DeliveryQueue::Item>) {});
    const framework::AppHandle app = core->handle();
    pty::PtyState state;

    std::mutex mutex;
    std::condition_variable changed;
    std::size_t received = 0;
    std::size_t events = 0;
    std::size_t largest = 0;
    bool counting = false;
    bool ended = false;
    Clock::time_point first;
    (void)app.listen("pty://output", [&](const framework::Event& e) {
        if (e.payload.at("id") != 1) {
            return;
        }
        const auto& data = e.payload.at("data").get_ref<const std::string&>();
        std::lock_guard lock(mutex);
        if (!counting && data.find("GO") != std::string::npos) {
            counting = true;
            first = Clock::now();
            return;
        }
        if (counting) {
            received += data.size();
            ++events;
            largest = std::max(largest, data.size());
        }
    });
    (void)app.listen("pty://exit", [&](const framework::Event&) {
        std::lock_guard lock(mutex);
        ended = true;
        changed.notify_all();
    });

    if (auto started = pty::pty_spawn(app, state, 1, 200, 50); !started) {
        std::fprintf(stderr, "pty_spawn failed: %s\n", started.error().c_str());
        return 1;
    }
    const std::string command =
        "stty -echo; echo G''O; yes | head -c " + std::to_string(bytes) + "; exit\n";
    (void)pty::pty_write(state, 1, command);
    {
        std::unique_lock lock(mutex);
        changed.wait_for(lock, std::chrono::minutes(2), [&] { return ended; });
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - first).count();
    std::printf("whole session: %zu bytes in %zu events (largest %zu bytes) in %.3f s: %.1f MB/s\n",
                received, events, largest, seconds, received / seconds / 1e6);
    std::printf(
        "(the terminal writes each line end as CR LF, so %ld bytes of yes arrive as "
        "about %ld)\n",
        bytes, bytes * 3 / 2);
    g_main_loop_quit(loop);
    main_thread.join();
    g_main_loop_unref(loop);
    std::fflush(stdout);
    std::_Exit(0);
}
