// The hand-over of browser work from a runtime task to the main thread and back: many steps in
// a row, each returning a heap value, while the main thread runs a GLib loop, as in the shell.
#include "browser/main_thread_call.hpp"

#include <glib.h>
#include <gtest/gtest.h>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/io_context.hpp>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace devodiz::browser {
namespace {

namespace asio = boost::asio;

TEST(OnMainThread, HandsEveryResultBackIntact) {
    constexpr int k_steps = 3000;
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    asio::io_context io;
    auto work = asio::make_work_guard(io);
    std::vector<std::string> got;
    std::atomic<int> on_main{0};
    auto task = [&]() -> asio::awaitable<void> {
        for (int i = 0; i < k_steps; ++i) {
            auto step = [i, &on_main]() {
                on_main += runtime::is_main_thread() ? 1 : 0;
                return std::string(64, static_cast<char>('a' + i % 26)) + std::to_string(i);
            };
            got.push_back(co_await on_main_thread(std::move(step)));
        }
        runtime::post_to_main([loop]() { g_main_loop_quit(loop); });
    };
    asio::co_spawn(io, task(), asio::detached);
    std::thread runner([&io]() { io.run(); });
    g_main_loop_run(loop);
    work.reset();
    runner.join();
    g_main_loop_unref(loop);

    ASSERT_EQ(got.size(), static_cast<std::size_t>(k_steps));
    EXPECT_EQ(on_main.load(), k_steps);
    for (int i = 0; i < k_steps; ++i) {
        ASSERT_EQ(got[i], std::string(64, static_cast<char>('a' + i % 26)) + std::to_string(i));
    }
}

}  // namespace
}  // namespace devodiz::browser
