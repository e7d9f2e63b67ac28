// Throughput of terminal output on the native side: `yes | head -c <bytes>` in a real bash on a
// pseudo-terminal, with the shell's own reader and event path. The deliveries are consumed as a
// page consumes them: on the main loop, each delivered item is decoded (its JSON, its long
// strings) and its text read, and only then let go, which is what opens the session's window of
// undelivered output again. The figure counts the bytes so consumed; the machine's load average
// is printed beside it. The figure that counts most, bytes reaching a real page, is
// bench/pty_page_throughput.mjs.
//
//   pty_throughput_bench [megabytes]     (default 50)

#include "framework/app_core.hpp"
#include "pty/pty_spawn.hpp"
#include "pty/pty_state.hpp"
#include "pty/pty_write.hpp"

#include <glib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <string_view>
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
    const framework::AppHandle app = core->handle();
    pty::PtyState state;

    std::mutex mutex;
    std::condition_variable changed;
    std::size_t received = 0;
    std::size_t events = 0;
    std::size_t largest = 0;
    std::size_t lines = 0;
    bool counting = false;
    bool ended = false;
    Clock::time_point first;
    Clock::time_point last;
    // Runs on the main loop with each batch, as a page runs its deliveries: every item is
    // decoded and its text read before it is let go.
    core->delivery = std::make_shared<framework::DeliveryQueue>(
        [&](std::vector<framework::DeliveryQueue::Item> items) {
            for (const auto& item : items) {
                const auto decoded = nlohmann::json::parse(item.json, nullptr, false);
                if (decoded.is_object() && decoded.value("e", "") == "pty://exit") {
                    // Delivered behind all of the session's output.
                    std::lock_guard lock(mutex);
                    ended = true;
                    last = Clock::now();
                    changed.notify_all();
                    continue;
                }
                if (!decoded.is_object() || decoded.value("e", "") != "pty://output") {
                    continue;
                }
                std::string_view data;
                if (!item.texts.empty()) {
                    gsize size = 0;
                    const char* text = g_variant_get_string(item.texts.front().get(), &size);
                    data = std::string_view(text, size);
                } else if (decoded["p"].contains("data") && decoded["p"]["data"].is_string()) {
                    data = decoded["p"]["data"].get_ref<const std::string&>();
                }
                // A terminal reads every byte; counting the lines reads them here.
                const auto in_item =
                    static_cast<std::size_t>(std::count(data.begin(), data.end(), '\n'));
                std::lock_guard lock(mutex);
                if (!counting) {
                    if (data.find("GO") != std::string_view::npos) {
                        counting = true;
                        first = Clock::now();
                    }
                    continue;
                }
                received += data.size();
                lines += in_item;
                ++events;
                largest = std::max(largest, data.size());
            }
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
    std::string load;
    std::getline(std::ifstream("/proc/loadavg"), load);
    {
        std::lock_guard lock(mutex);
        if (!ended) {
            std::fprintf(stderr, "the session did not end within 2 minutes\n");
            std::_Exit(1);
        }
        const double seconds = std::chrono::duration<double>(last - first).count();
        std::printf(
            "whole session, consumed as a page does: %zu bytes (%zu lines) in %zu events (largest "
            "%zu bytes) in %.3f s: %.1f MB/s; load average %s\n",
            received, lines, events, largest, seconds, received / seconds / 1e6,
            load.substr(0, load.find(' ')).c_str());
    }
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
