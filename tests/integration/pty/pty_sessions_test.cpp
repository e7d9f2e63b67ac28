// Terminal sessions with a real bash on real pseudo-terminals, on an application without windows:
// the events are watched through native listeners, processes through /proc.

#include "framework/app_core.hpp"
#include "pty/pty_kill.hpp"
#include "pty/pty_limits.hpp"
#include "pty/pty_resize.hpp"
#include "pty/pty_spawn.hpp"
#include "pty/pty_state.hpp"
#include "pty/pty_write.hpp"

#include <glib.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace devodiz;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr auto k_wait = 10s;

struct ProcInfo {
    pid_t pid = 0;
    pid_t ppid = 0;
    char state = '?';
    std::string comm;
};

/// The stat line of `pid`, or nothing when it is gone. Read through the stream, not its buffer:
/// a process that ends between the open and the read fails the read (ESRCH), which the stream
/// reports as a failed read while its buffer throws.
std::optional<std::string> stat_line(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(in, line)) {
        return std::nullopt;
    }
    return line;
}

std::optional<ProcInfo> proc_info(pid_t pid) {
    const auto line = stat_line(pid);
    if (!line) {
        return std::nullopt;
    }
    const std::string& text = *line;
    const auto open = text.find('(');
    const auto close = text.rfind(')');
    if (open == std::string::npos || close == std::string::npos) {
        return std::nullopt;
    }
    ProcInfo info;
    info.pid = pid;
    info.comm = text.substr(open + 1, close - open - 1);
    std::istringstream rest(text.substr(close + 2));
    rest >> info.state >> info.ppid;
    return info;
}

std::vector<ProcInfo> children_of(pid_t parent) {
    std::vector<ProcInfo> out;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        if (auto info = proc_info(std::stoi(name)); info && info->ppid == parent) {
            out.push_back(*info);
        }
    }
    return out;
}

/// Every "pty://output" and "pty://exit" event, by session id. The listeners share the log's
/// data, so a reader thread that outlives a test never touches freed memory.
class EventLog {
  public:
    explicit EventLog(const framework::AppHandle& app) {
        (void)app.listen("pty://output", [data = data_](const framework::Event& e) {
            std::lock_guard lock(data->mutex);
            const auto& text = e.payload.at("data").get_ref<const std::string&>();
            data->output[e.payload.at("id").get<std::uint32_t>()] += text;
            data->changed.notify_all();
        });
        (void)app.listen("pty://exit", [data = data_](const framework::Event& e) {
            std::lock_guard lock(data->mutex);
            ++data->exits[e.payload.get<std::uint32_t>()];
            data->changed.notify_all();
        });
    }

    /// Waits until the output of `id` contains `text`; true when it did in time.
    bool wait_output(std::uint32_t id, const std::string& text) {
        std::unique_lock lock(data_->mutex);
        return data_->changed.wait_for(
            lock, k_wait, [&] { return data_->output[id].find(text) != std::string::npos; });
    }
    /// Waits until `done` holds for the output of `id`, for at most `limit`.
    template <class Done>
    bool wait_until(std::uint32_t id, Done done, std::chrono::milliseconds limit) {
        std::unique_lock lock(data_->mutex);
        return data_->changed.wait_for(lock, limit, [&] { return done(data_->output[id]); });
    }
    bool wait_exits(std::uint32_t id, int count) {
        std::unique_lock lock(data_->mutex);
        return data_->changed.wait_for(lock, k_wait, [&] { return data_->exits[id] >= count; });
    }
    std::string output(std::uint32_t id) {
        std::lock_guard lock(data_->mutex);
        return data_->output[id];
    }
    int exits(std::uint32_t id) {
        std::lock_guard lock(data_->mutex);
        return data_->exits[id];
    }

  private:
    struct Data {
        std::mutex mutex;
        std::condition_variable changed;
        std::map<std::uint32_t, std::string> output;
        std::map<std::uint32_t, int> exits;
    };
    std::shared_ptr<Data> data_ = std::make_shared<Data>();
};

class PtySessions : public ::testing::Test {
  protected:
    void SetUp() override {
        home_ = fs::temp_directory_path() / ("pty-test-" + std::to_string(::getpid()));
        fs::create_directories(home_);
        ::setenv("HOME", home_.c_str(), 1);
        ::setenv("SHELL", "/bin/bash", 1);
        // A quiet, predictable login shell.
        std::ofstream(home_ / ".bash_profile") << "PS1='$ '\n";
    }
    void TearDown() override {
        hold_deliveries(false);
        {
            std::lock_guard lock(state_.mutex);
            state_.sessions.clear();
        }
        g_main_loop_quit(loop_);
        main_thread_.join();
        g_main_loop_unref(loop_);
        std::error_code ec;
        fs::remove_all(home_, ec);
    }

    /// The newest bash started by this process.
    std::optional<pid_t> newest_shell() {
        std::optional<pid_t> newest;
        for (const auto& child : children_of(::getpid())) {
            if (child.comm == "bash" && child.state != 'Z' && (!newest || child.pid > *newest)) {
                newest = child.pid;
            }
        }
        return newest;
    }

    /// The child of `parent` named `name`, waited for: a job started with `&` may print what
    /// follows it before its fork has run the program.
    static std::optional<pid_t> wait_for_child(pid_t parent, const std::string& name) {
        const auto deadline = std::chrono::steady_clock::now() + k_wait;
        while (std::chrono::steady_clock::now() < deadline) {
            for (const auto& child : children_of(parent)) {
                if (child.comm == name) {
                    return child.pid;
                }
            }
            std::this_thread::sleep_for(20ms);
        }
        return std::nullopt;
    }

    /// True once `pid` no longer exists at all (reaped, not a zombie).
    static bool wait_gone(pid_t pid) {
        const auto deadline = std::chrono::steady_clock::now() + k_wait;
        while (std::chrono::steady_clock::now() < deadline) {
            if (!proc_info(pid)) {
                return true;
            }
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }

    /// Page deliveries are drained by a main loop of the test's own, as the shell's are, and
    /// taken at once by a page that is not there, unless a test holds them (a page that does
    /// not keep up) until it releases them.
    void hold_deliveries(bool hold) {
        std::vector<framework::DeliveryQueue::Item> released;
        {
            std::lock_guard lock(page_->mutex);
            page_->holding = hold;
            if (!hold) {
                released.swap(page_->held);
            }
        }
    }

    struct Page {
        std::mutex mutex;
        bool holding = false;
        std::vector<framework::DeliveryQueue::Item> held;
    };
    std::shared_ptr<Page> page_ = std::make_shared<Page>();
    GMainLoop* loop_ = g_main_loop_new(nullptr, FALSE);
    std::thread main_thread_{[loop = loop_] { g_main_loop_run(loop); }};
    std::shared_ptr<framework::AppCore> core_ = std::make_shared<framework::AppCore>(
        framework::Context{{}, {}, {}, framework::AssetStore::embedded()},
        std::vector<std::unique_ptr<framework::Plugin>>{},
        std::unordered_map<std::type_index, std::shared_ptr<void>>{});
    bool delivery_ = [this] {
        core_->delivery = std::make_shared<framework::DeliveryQueue>(
            [page = page_](std::vector<framework::DeliveryQueue::Item> items) {
                std::lock_guard lock(page->mutex);
                if (page->holding) {
                    std::move(items.begin(), items.end(), std::back_inserter(page->held));
                }
            });
        return true;
    }();
    framework::AppHandle app_ = core_->handle();
    pty::PtyState state_;
    EventLog events_{app_};
    fs::path home_;
};

TEST_F(PtySessions, LoginShellSeesItsTerminalTypeAndSize) {
    ASSERT_TRUE(pty::pty_spawn(app_, state_, 1, 80, 24));
    ASSERT_TRUE(pty::pty_write(state_, 1, "echo T=$TERM; stty size\n"));
    EXPECT_TRUE(events_.wait_output(1, "T=xterm-256color")) << events_.output(1);
    EXPECT_TRUE(events_.wait_output(1, "24 80")) << events_.output(1);

    pty::pty_resize(state_, 1, 100, 30);
    ASSERT_TRUE(pty::pty_write(state_, 1, "stty size\n"));
    EXPECT_TRUE(events_.wait_output(1, "30 100")) << events_.output(1);

    const auto shell = newest_shell();
    ASSERT_TRUE(shell);
    ASSERT_TRUE(pty::pty_write(state_, 1, "exit\n"));
    EXPECT_TRUE(events_.wait_exits(1, 1));
    EXPECT_TRUE(wait_gone(*shell)) << "the shell was not reaped";
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(events_.exits(1), 1);
    // The ended session stays stored until it is killed; writing to it is no error.
    EXPECT_EQ(state_.sessions.count(1), 1u);
    pty::pty_kill(state_, 1);
    EXPECT_EQ(state_.sessions.count(1), 0u);
}

TEST_F(PtySessions, KillEndsProgramsThatIgnoreTheEndOfInput) {
    // `sleep` never reads the terminal; the raw-mode `cat` swallows the end-of-input bytes.
    const std::vector<std::pair<std::string, std::string>> programs = {
        {"sleep 1000", "sleep"},
        {"stty raw -echo; cat >/dev/null", "cat"},
    };
    std::uint32_t id = 10;
    for (const auto& [command, name] : programs) {
        SCOPED_TRACE(command);
        ++id;
        ASSERT_TRUE(pty::pty_spawn(app_, state_, id, 80, 24));
        ASSERT_TRUE(pty::pty_write(state_, id, "echo READY$((1+1))\n"));
        ASSERT_TRUE(events_.wait_output(id, "READY2"));
        const auto shell = newest_shell();
        ASSERT_TRUE(shell);
        ASSERT_TRUE(pty::pty_write(state_, id, command + "\n"));
        const auto program = wait_for_child(*shell, name);
        ASSERT_TRUE(program) << "the program did not start";

        pty::pty_kill(state_, id);
        EXPECT_TRUE(events_.wait_exits(id, 1));
        EXPECT_TRUE(wait_gone(*program)) << "the program outlived its session";
        EXPECT_TRUE(wait_gone(*shell)) << "the shell was not reaped";
    }
    for (const auto& child : children_of(::getpid())) {
        EXPECT_NE(child.state, 'Z') << child.comm << " " << child.pid << " is a zombie";
    }
}

TEST_F(PtySessions, ACharacterSplitBetweenReadsArrivesAsReplacements) {
    ASSERT_TRUE(pty::pty_spawn(app_, state_, 3, 80, 24));
    ASSERT_TRUE(pty::pty_write(state_, 3, "printf 'A\\342\\202'; sleep 0.5; printf '\\254Z\\n'\n"));
    const std::string replacement = "\xEF\xBF\xBD";
    EXPECT_TRUE(events_.wait_output(3, "A" + replacement + replacement + "Z")) << events_.output(3);
    EXPECT_EQ(events_.output(3).find("\xE2\x82\xAC"), std::string::npos);
}

TEST_F(PtySessions, ReplacingASessionKeepsTheOldOutputUnderTheSameId) {
    ASSERT_TRUE(pty::pty_spawn(app_, state_, 4, 80, 24));
    ASSERT_TRUE(pty::pty_write(state_, 4, "echo OLD$((1+1))\n"));
    ASSERT_TRUE(events_.wait_output(4, "OLD2"));
    ASSERT_TRUE(pty::pty_spawn(app_, state_, 4, 80, 24));
    // The old shell reads the end of input and leaves; its exit comes under the same id.
    EXPECT_TRUE(events_.wait_exits(4, 1));
    ASSERT_TRUE(pty::pty_write(state_, 4, "echo NEW$((2+3))\n"));
    EXPECT_TRUE(events_.wait_output(4, "NEW5")) << events_.output(4);
    EXPECT_EQ(state_.sessions.size(), 1u);
}

TEST_F(PtySessions, UnknownIdsAndFailedStarts) {
    EXPECT_TRUE(pty::pty_write(state_, 99, "ignored"));
    pty::pty_resize(state_, 99, 10, 10);
    pty::pty_kill(state_, 99);

    ASSERT_TRUE(pty::pty_spawn(app_, state_, 5, 0, 0));  // a zero size is passed on as it is
    ASSERT_TRUE(pty::pty_write(state_, 5, ""));
    ASSERT_TRUE(pty::pty_write(state_, 5, "stty size\n"));
    EXPECT_TRUE(events_.wait_output(5, "0 0")) << events_.output(5);

    ::setenv("SHELL", "/nonexistent/shell", 1);
    const auto failed = pty::pty_spawn(app_, state_, 5, 80, 24);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error(), "No such file or directory");
    const auto not_a_program = home_ / "notes.txt";
    std::ofstream(not_a_program) << "text\n";
    fs::permissions(not_a_program, fs::perms::owner_read | fs::perms::owner_write);
    ::setenv("SHELL", not_a_program.c_str(), 1);
    const auto refused = pty::pty_spawn(app_, state_, 6, 80, 24);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), "Permission denied");
    // The older session with the id is untouched by the failed start.
    ASSERT_TRUE(pty::pty_write(state_, 5, "echo STILL$((3+4))\n"));
    EXPECT_TRUE(events_.wait_output(5, "STILL7")) << events_.output(5);
    EXPECT_EQ(state_.sessions.count(6), 0u);
}

/// Threads of this process whose name starts with `prefix`.
int threads_named(const std::string& prefix) {
    int count = 0;
    for (const auto& entry : fs::directory_iterator("/proc/self/task")) {
        std::ifstream in(entry.path() / "comm");
        std::string name;
        std::getline(in, name);
        if (name.starts_with(prefix)) {
            ++count;
        }
    }
    return count;
}

/// The session id of `pid` (the sixth field of its stat line), or nothing when it is gone.
std::optional<pid_t> session_of(pid_t pid) {
    const std::string text = stat_line(pid).value_or("");
    const auto close = text.rfind(')');
    if (close == std::string::npos) {
        return std::nullopt;
    }
    std::istringstream rest(text.substr(close + 2));
    char state = 0;
    pid_t ppid = 0;
    pid_t pgrp = 0;
    pid_t session = 0;
    rest >> state >> ppid >> pgrp >> session;
    return state == 'Z' ? std::nullopt : std::optional<pid_t>(session);
}

std::vector<pid_t> processes_of_session(pid_t session) {
    std::vector<pid_t> out;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        if (session_of(std::stoi(name)) == session) {
            out.push_back(std::stoi(name));
        }
    }
    return out;
}

TEST_F(PtySessions, OutputWaitsForAPageThatDoesNotKeepUpAndLosesNothing) {
    constexpr std::size_t k_total = 8 * 1024 * 1024;  // bytes of "y\n"
    ASSERT_TRUE(pty::pty_spawn(app_, state_, 7, 80, 24));
    ASSERT_TRUE(pty::pty_write(state_, 7, "echo READY$((1+1))\n"));
    ASSERT_TRUE(events_.wait_output(7, "READY2"));
    hold_deliveries(true);
    // Raw output (no CR added), framed by STX and ETX so the count ignores the echo and prompt.
    ASSERT_TRUE(pty::pty_write(state_, 7,
                               "stty raw -echo; printf '\\002'; yes | head -c " +
                                   std::to_string(k_total) + "; printf '\\003'; stty sane\n"));
    auto sent_so_far = [this] {
        const std::string out = events_.output(7);
        const auto start = out.find('\x02');
        return start == std::string::npos ? std::size_t{0} : out.size() - start;
    };
    // The page takes nothing: the session stops reading at the bound.
    EXPECT_TRUE(events_.wait_until(
        7, [](const std::string& out) { return out.find('\x02') != std::string::npos; }, k_wait));
    std::size_t plateau = 0;
    for (int settled = 0; settled < 5;) {
        std::this_thread::sleep_for(100ms);
        const std::size_t now = sent_so_far();
        settled = now == plateau ? settled + 1 : 0;
        plateau = now;
    }
    EXPECT_LE(plateau, pty::k_undelivered_output_limit + 2 * pty::k_output_event_bytes);
    EXPECT_GE(plateau, pty::k_undelivered_output_limit);

    // A page that takes everything: the rest arrives, in order, all of it.
    hold_deliveries(false);
    std::atomic<bool> releasing{true};
    std::thread page([&] {
        while (releasing) {
            hold_deliveries(true);
            std::this_thread::sleep_for(2ms);
            hold_deliveries(false);
        }
    });
    const bool ended = events_.wait_until(
        7, [](const std::string& out) { return out.find('\x03') != std::string::npos; }, 60s);
    releasing = false;
    page.join();
    ASSERT_TRUE(ended);
    const std::string out = events_.output(7);
    const auto start = out.find('\x02') + 1;
    const std::string_view body(out.data() + start, out.find('\x03') - start);
    ASSERT_EQ(body.size(), k_total);
    for (std::size_t i = 0; i < body.size(); i += 2) {
        ASSERT_EQ(body.substr(i, 2), "y\n") << "at " << i;
    }
}

TEST_F(PtySessions, WritesQueueBehindAProgramThatDoesNotReadAndOversizedOnesAreRefused) {
    ASSERT_TRUE(pty::pty_spawn(app_, state_, 8, 80, 24));
    ASSERT_TRUE(pty::pty_write(state_, 8, "echo READY$((1+1))\n"));
    ASSERT_TRUE(events_.wait_output(8, "READY2"));
    // Raw mode first: a canonical terminal would drop a line longer than its line buffer.
    ASSERT_TRUE(pty::pty_write(state_, 8,
                               "stty raw -echo; echo RAW$((1+1)); sleep 2; head -c " +
                                   std::to_string(pty::k_input_queue_limit) +
                                   " | tr -d x | wc -c | sed s/^/COUNT=/; stty sane\n"));
    ASSERT_TRUE(events_.wait_output(8, "RAW2"));
    // Four pastes of a quarter of the queue each: the program reads none of it yet.
    const std::string quarter(pty::k_input_queue_limit / 4, 'x');
    for (int i = 0; i < 4; ++i) {
        const auto started = std::chrono::steady_clock::now();
        ASSERT_TRUE(pty::pty_write(state_, 8, quarter)) << i;
        EXPECT_LT(std::chrono::steady_clock::now() - started, 1s) << "a write waited";
    }
    // Only what the terminal itself took is free again: far less than another quarter.
    const auto refused = pty::pty_write(state_, 8, std::string(quarter.size(), 'y'));
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.error().find("input queue"), std::string::npos) << refused.error();
    // After the sleep, head reads exactly the queued bytes, every one an "x" (0 others), and
    // nothing of the refused write.
    ASSERT_TRUE(pty::pty_write(state_, 8, "echo AFTER$((2+2))\n"));
    EXPECT_TRUE(events_.wait_output(8, "AFTER4")) << events_.output(8);
    EXPECT_NE(events_.output(8).find("COUNT=0\n"), std::string::npos) << events_.output(8);
}

TEST_F(PtySessions, ClosingASessionHangsUpItsBackgroundJobsAndEndsItsThread) {
    ASSERT_TRUE(pty::pty_spawn(app_, state_, 9, 80, 24));
    ASSERT_TRUE(pty::pty_write(state_, 9, "sleep 1000 & echo READY$((1+1))\n"));
    ASSERT_TRUE(events_.wait_output(9, "READY2"));
    const auto shell = newest_shell();
    ASSERT_TRUE(shell);
    const auto job = wait_for_child(*shell, "sleep");
    ASSERT_TRUE(job) << "the background job did not start";
    EXPECT_EQ(threads_named("pty-9"), 1);

    const auto closed = std::chrono::steady_clock::now();
    pty::pty_kill(state_, 9);
    EXPECT_LT(std::chrono::steady_clock::now() - closed, 100ms) << "closing waited";
    std::this_thread::sleep_for(2s);
    EXPECT_EQ(processes_of_session(*shell), std::vector<pid_t>{}) << "the session outlived 2 s";
    EXPECT_FALSE(proc_info(*job) && proc_info(*job)->state != 'Z') << "sleep outlived 2 s";
    EXPECT_EQ(threads_named("pty-9"), 0) << "the session's thread outlived 2 s";
    EXPECT_EQ(events_.exits(9), 1);
}

}  // namespace
