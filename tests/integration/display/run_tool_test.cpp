// The tool runner against real processes: empty and missing programs, exit statuses, output
// repair and trimming, literal arguments, and a time-out that kills and reaps the tool.

#include "runtime/run_tool.hpp"
#include "runtime/runtime.hpp"

#include <gtest/gtest.h>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/use_future.hpp>

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <limits>
#include <thread>

using devodiz::runtime::run_tool;
using devodiz::runtime::ToolReport;
namespace asio = boost::asio;

namespace {

class RunTool : public ::testing::Test {
  protected:
    std::expected<ToolReport, std::string> run(std::vector<std::string> argv,
                                               std::uint64_t timeout = 5) {
        return asio::co_spawn(runtime_.io(), run_tool(runtime_, std::move(argv), timeout),
                              asio::use_future)
            .get();
    }
    ToolReport report(std::vector<std::string> argv, std::uint64_t timeout = 5) {
        auto outcome = run(std::move(argv), timeout);
        EXPECT_TRUE(outcome.has_value());
        return outcome.value_or(ToolReport{});
    }
    std::filesystem::path temp_file(const char* name) {
        return std::filesystem::path(::testing::TempDir()) /
               (std::string(name) + "." + std::to_string(::getpid()));
    }

    devodiz::runtime::Runtime runtime_{2, 2};
};

bool process_exists(pid_t pid) {
    return ::kill(pid, 0) == 0 || errno != ESRCH;
}

}  // namespace

TEST_F(RunTool, AnswersEveryRunWithAReport) {
    struct Case {
        const char* what;
        std::vector<std::string> argv;
        ToolReport expected;
    };
    const Case cases[] = {
        {"missing program",
         {"/nonexistent/wlr-randr"},
         {"", "No such file or directory (os error 2)", false}},
        {"missing program on PATH",
         {"devodiz-no-such-tool"},
         {"", "No such file or directory (os error 2)", false}},
        {"not executable", {"/dev/null"}, {"", "Permission denied (os error 13)", false}},
        {"exit 1 with both streams",
         {"sh", "-c", "echo out; echo ' no such output ' >&2; exit 1"},
         {"out", "no such output", false}},
        {"death by signal", {"sh", "-c", "kill -TERM $$"}, {"", "", false}},
        {"name with blanks and a line end trimmed",
         {"printf", "  HEADLESS-1\n"},
         {"HEADLESS-1", "", true}},
        {"only blanks and line ends", {"printf", " \n\t \n"}, {"", "", true}},
        {"invalid UTF-8 in both streams",
         {"sh", "-c", "printf 'a\\377b'; printf '\\300x' >&2"},
         {"a\uFFFDb", "\uFFFDx", true}},
        {"'*' and blanks reach the tool literally",
         {"sh", "-c", "printf '[%s]' \"$@\"", "sh", "*", "a b", " "},
         {"[*][a b][ ]", "", true}},
    };
    for (const Case& c : cases) {
        const ToolReport got = report(c.argv);
        EXPECT_EQ(got.out, c.expected.out) << c.what;
        EXPECT_EQ(got.err, c.expected.err) << c.what;
        EXPECT_EQ(got.success, c.expected.success) << c.what;
    }
}

TEST_F(RunTool, RefusesAnEmptyVectorAndStartsNothing) {
    const auto outcome = run({});
    ASSERT_FALSE(outcome.has_value());
    EXPECT_EQ(outcome.error(), "Empty command");
}

TEST_F(RunTool, DrainsBothStreamsTogether) {
    // 1 MiB on stderr before anything on stdout: reading one pipe at a time would stall.
    const ToolReport got =
        report({"sh", "-c", "head -c 1048576 /dev/zero | tr '\\0' e >&2; echo done"});
    EXPECT_TRUE(got.success);
    EXPECT_EQ(got.out, "done");
    EXPECT_EQ(got.err.size(), 1048576u);
}

TEST_F(RunTool, KillsAndReapsATimedOutTool) {
    const auto pid_file = temp_file("run_tool_sleeper");
    const auto started = std::chrono::steady_clock::now();
    const ToolReport got =
        report({"sh", "-c", "echo $$ > \"$0\"; echo partial; exec sleep 10", pid_file.string()}, 1);
    const auto elapsed = std::chrono::steady_clock::now() - started;

    EXPECT_EQ(got.out, "");
    EXPECT_EQ(got.err, "Command timed out");
    EXPECT_FALSE(got.success);
    EXPECT_GE(elapsed, std::chrono::seconds(1));
    EXPECT_LT(elapsed, std::chrono::seconds(8));  // the time-out fired; the sleep did not end

    pid_t pid = 0;
    std::ifstream(pid_file) >> pid;
    std::filesystem::remove(pid_file);
    ASSERT_GT(pid, 0);
    // Killed and reaped: no process, not even a zombie, is left with that pid.
    EXPECT_FALSE(process_exists(pid)) << "pid " << pid << " still exists";
}

TEST_F(RunTool, TreatsAnUnrepresentableTimeOutAsNone) {
    const ToolReport got =
        report({"sh", "-c", "sleep 0.2; echo late"}, std::numeric_limits<std::uint64_t>::max());
    EXPECT_TRUE(got.success);
    EXPECT_EQ(got.out, "late");
}
