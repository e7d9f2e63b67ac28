// The child-process facility against real programs: concurrent draining, time-outs, start
// failures, exit statuses, standard input, line pumping, reaping, and children tied to the
// shell's life.
#include "runtime/child_process.hpp"
#include "runtime/line_pump.hpp"
#include "runtime/parent_death.hpp"
#include "runtime/run_captured.hpp"
#include "runtime/runtime.hpp"

#include <gtest/gtest.h>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/use_future.hpp>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

using namespace devodiz::runtime;
using namespace std::chrono_literals;

namespace {

template <class T>
T run_sync(Runtime& rt, boost::asio::awaitable<T> task) {
    auto result = boost::asio::co_spawn(rt.io(), std::move(task), boost::asio::use_future);
    if (result.wait_for(60s) != std::future_status::ready) {
        throw std::runtime_error("the task did not finish within 60 s");
    }
    return result.get();
}

std::expected<CapturedOutput, RunError> capture(Runtime& rt, std::vector<std::string> argv,
                                                CaptureOptions options = {}) {
    return run_sync(rt, run_captured(rt, std::move(argv), options));
}

/// Children of this process that are zombies right now.
std::vector<pid_t> zombie_children() {
    std::vector<pid_t> found;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line)) {
            continue;
        }
        const auto close = line.rfind(')');
        if (close == std::string::npos || close + 4 >= line.size()) {
            continue;
        }
        const char state = line[close + 2];
        const pid_t ppid = std::stoi(line.substr(close + 4));
        if (ppid == ::getpid() && state == 'Z') {
            found.push_back(std::stoi(name));
        }
    }
    return found;
}

bool no_zombies_within(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!zombie_children().empty()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

}  // namespace

class ChildProcess : public ::testing::Test {
  protected:
    Runtime rt{2, 2};
};

TEST_F(ChildProcess, DrainsAMebibyteOnBothStreamsWithoutStalling) {
    // Standard error fills first: a reader that waited for standard output to end would stall
    // the child on the full stderr pipe for ever.
    auto r = capture(rt, {"/bin/sh", "-c",
                          "head -c 1048576 /dev/zero | tr '\\0' e >&2; "
                          "head -c 1048576 /dev/zero | tr '\\0' o"});
    ASSERT_TRUE(r) << r.error().message;
    EXPECT_EQ(r->out, std::string(1 << 20, 'o'));
    EXPECT_EQ(r->err, std::string(1 << 20, 'e'));
    EXPECT_EQ(r->status.code, 0);
    EXPECT_TRUE(no_zombies_within(0ms));
}

TEST_F(ChildProcess, ReportsExitCodesSignalsAndAnEmptyStandardInput) {
    struct Row {
        const char* script;
        std::optional<int> code;
        std::optional<int> signal;
        const char* out;
    } rows[] = {
        {"echo out; echo err 1>&2; exit 3", 3, std::nullopt, "out\n"},
        {"kill -9 $$", std::nullopt, 9, ""},
        {"cat; echo read-eof", 0, std::nullopt, "read-eof\n"},
    };
    for (const auto& row : rows) {
        auto r = capture(rt, {"/bin/sh", "-c", row.script});
        ASSERT_TRUE(r) << row.script;
        EXPECT_EQ(r->status.code, row.code) << row.script;
        EXPECT_EQ(r->status.signal, row.signal) << row.script;
        EXPECT_EQ(r->out, row.out) << row.script;
    }
}

TEST_F(ChildProcess, StartFailuresCarryTheSystemsDescription) {
    auto missing = capture(rt, {"/nonexistent/program"});
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().kind, RunFailure::Start);
    EXPECT_EQ(missing.error().error_number, ENOENT);
    EXPECT_EQ(missing.error().message, "No such file or directory");

    auto empty_name = capture(rt, {"", "-c", "true"});
    ASSERT_FALSE(empty_name);
    EXPECT_EQ(empty_name.error().error_number, ENOENT);

    auto not_on_path = capture(rt, {"devodiz-no-such-tool-on-path"});
    ASSERT_FALSE(not_on_path);
    EXPECT_EQ(not_on_path.error().error_number, ENOENT);

    auto nothing = Child::spawn({.argv = {}});
    ASSERT_FALSE(nothing);
    EXPECT_EQ(nothing.error().message, "Empty command");
}

TEST_F(ChildProcess, KillsAndReapsAChildThatOutlivesItsTimeOut) {
    auto r = capture(rt, {"/bin/sh", "-c", "echo started; exec sleep 30"},
                     {.timeout = std::chrono::milliseconds(300)});
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().kind, RunFailure::TimedOut);
    EXPECT_EQ(r.error().message, "Command timed out");
    EXPECT_TRUE(no_zombies_within(0ms)) << "the killed child was not reaped";

    // A child that closes its streams but keeps running is still bounded by the time-out.
    auto closed = capture(rt, {"/bin/sh", "-c", "exec >&- 2>&-; exec sleep 30"},
                          {.timeout = std::chrono::milliseconds(300)});
    ASSERT_FALSE(closed);
    EXPECT_EQ(closed.error().kind, RunFailure::TimedOut);

    auto quick = capture(rt, {"/bin/echo", "fast"}, {.timeout = std::chrono::seconds(20)});
    ASSERT_TRUE(quick);
    EXPECT_EQ(quick->out, "fast\n");
}

TEST_F(ChildProcess, PumpsLinesOfBothStreamsThenTheExit) {
    std::mutex m;
    std::condition_variable cv;
    std::vector<std::string> out;
    std::vector<std::string> err;
    std::optional<ExitStatus> exit;
    bool lines_after_exit = false;
    OutputEvents events{
        .on_line =
            [&](OutputStream s, std::string line) {
                std::lock_guard lock(m);
                lines_after_exit |= exit.has_value();
                (s == OutputStream::Stdout ? out : err).push_back(std::move(line));
            },
        .on_error = [](OutputStream, std::string) {},
        .on_exit =
            [&](ExitStatus s) {
                std::lock_guard lock(m);
                exit = s;
                cv.notify_all();
            },
    };
    auto started = spawn_line_pump(
        rt,
        {.argv =
             {"/bin/sh", "-c",
              "cat; echo ready; printf 'oops\\n' >&2; printf '\\377\\n'; printf 'a\\rb'; exit 3"},
         .in = Stdio::Pipe},
        events);
    ASSERT_TRUE(started) << started.error().message;
    EXPECT_GT(started->process.pid(), 0);
    // The child reads its standard input to the end first: closing our end lets it go on.
    started->stdin_pipe.reset();
    std::unique_lock lock(m);
    ASSERT_TRUE(cv.wait_for(lock, 30s, [&] { return exit.has_value(); }));
    EXPECT_EQ(out, (std::vector<std::string>{"ready\n", "\xFF\n", "a\r", "b"}));
    EXPECT_EQ(err, (std::vector<std::string>{"oops\n"}));
    EXPECT_EQ(exit->code, 3);
    EXPECT_FALSE(lines_after_exit);
    lock.unlock();
    EXPECT_TRUE(no_zombies_within(5s));
}

TEST_F(ChildProcess, ReapsChildrenThatNobodyWaitsFor) {
    {
        auto dropped = Child::spawn({.argv = {"/bin/true"}});
        ASSERT_TRUE(dropped);
    }
    auto background = Child::spawn({.argv = {"/bin/sh", "-c", "sleep 0.2"}});
    ASSERT_TRUE(background);
    reap_in_background(rt, std::move(*background));
    auto detached = spawn_detached({"/bin/true"});
    ASSERT_TRUE(detached);
    std::this_thread::sleep_for(400ms);
    EXPECT_TRUE(no_zombies_within(5s)) << "a child was left a zombie";

    EXPECT_EQ(run_and_wait({"/bin/sh", "-c", "exit 7"}), 7);
    EXPECT_EQ(run_and_wait({"/bin/sh", "-c", "kill -9 $$"}), 128 + 9);
    EXPECT_FALSE(run_and_wait({"/nonexistent/program"}));
}

TEST_F(ChildProcess, LeavesTheShellsOwnDescriptorsOutOfTheChild) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);  // not close-on-exec, on purpose
    auto r = capture(rt, {"/bin/sh", "-c", "ls /proc/self/fd"});
    ::close(fds[0]);
    ::close(fds[1]);
    ASSERT_TRUE(r);
    // 0, 1, 2 and the descriptor ls opens for the listing itself.
    EXPECT_EQ(r->out, "0\n1\n2\n3\n");
}

namespace {

/// True while `pid` exists and is not a zombie.
bool process_alive(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) {
        return false;
    }
    const auto close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z';
}

bool gone_within(pid_t pid, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (process_alive(pid)) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

/// Forks a stand-in for the shell that starts `sleep 600` through the facility (with or
/// without the option) and reports its pid; the caller ends the stand-in. Fork before any
/// thread of this test exists: the stand-in calls the facility, which allocates.
struct ShellStandIn {
    pid_t shell = -1;
    pid_t child = -1;
};

ShellStandIn start_shell_stand_in(bool end_with_shell) {
    int fds[2];
    if (::pipe(fds) != 0) {
        return {};
    }
    const pid_t shell = ::fork();
    if (shell == 0) {
        ::close(fds[0]);
        auto child = Child::spawn({.argv = {"sleep", "600"}, .end_with_shell = end_with_shell});
        const pid_t pid = child ? child->pid() : -1;
        (void)!::write(fds[1], &pid, sizeof pid);
        ::pause();
        ::_exit(0);
    }
    ::close(fds[1]);
    pid_t child = -1;
    (void)!::read(fds[0], &child, sizeof child);
    ::close(fds[0]);
    return {shell, child};
}

void kill_and_reap(pid_t pid, int signal_number) {
    ::kill(pid, signal_number);
    ::waitpid(pid, nullptr, 0);
}

}  // namespace

// Plain tests: no runtime threads exist while they fork.
TEST(ChildLifetime, AChildThatEndsWithTheShellGoesWhenTheShellIsKilled) {
    const auto tied = start_shell_stand_in(true);
    const auto free = start_shell_stand_in(false);
    ASSERT_GT(tied.child, 0);
    ASSERT_GT(free.child, 0);
    kill_and_reap(tied.shell, SIGKILL);
    kill_and_reap(free.shell, SIGKILL);
    EXPECT_TRUE(gone_within(tied.child, 2s)) << "the tied child outlived its killed parent";
    // Without the option a child lives on, as xdg-open's applications and the restart must.
    EXPECT_TRUE(process_alive(free.child));
    ::kill(free.child, SIGKILL);
    ::kill(tied.child, SIGKILL);
}

TEST(ChildLifetime, AChildWhoseParentIsAlreadyGoneDoesNotStart) {
    // The check after the request: a parent that ended before it was made is noticed.
    const pid_t child = ::fork();
    if (child == 0) {
        struct sigaction defaults {};
        defaults.sa_handler = SIG_DFL;
        ::sigaction(SIGTERM, &defaults, nullptr);
        arm_parent_death_signal(SIGTERM, ::getppid() + 1000000);
        ::_exit(0);  // reached only when the check let it through
    }
    int raw = 0;
    ASSERT_EQ(::waitpid(child, &raw, 0), child);
    ASSERT_TRUE(WIFSIGNALED(raw)) << "exited with " << WEXITSTATUS(raw);
    EXPECT_EQ(WTERMSIG(raw), SIGTERM);
}

TEST_F(ChildProcess, ATiedChildGetsItsStreamsAndNothingElse) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);  // not close-on-exec, on purpose
    auto child = Child::spawn({.argv = {"sh", "-c",
                                        "read line; echo \"got $line\"; echo oops >&2; "
                                        "ls /proc/self/fd; exit 4"},
                               .in = Stdio::Pipe,
                               .out = Stdio::Pipe,
                               .err = Stdio::Null,
                               .end_with_shell = true});
    ::close(fds[0]);
    ::close(fds[1]);
    ASSERT_TRUE(child) << child.error().message;
    auto in = child->take_stdin();
    ASSERT_EQ(::write(in.get(), "hello\n", 6), 6);
    in.reset();
    auto out = child->take_stdout();
    std::string text;
    char buffer[256];
    for (ssize_t n; (n = ::read(out.get(), buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(n));
    }
    EXPECT_EQ(text, "got hello\n0\n1\n2\n3\n");
    EXPECT_EQ(child->wait().code, 4);

    auto missing = Child::spawn({.argv = {"devodiz-no-such-tool-on-path"}, .end_with_shell = true});
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().error_number, ENOENT);
    EXPECT_EQ(missing.error().message, "No such file or directory");
    EXPECT_TRUE(no_zombies_within(2s));
}
