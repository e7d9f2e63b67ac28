// Pure parts of the host: line splitting and lossy decoding of the agent's output, its messages,
// and the shell and agent paths.
#include "lib/agent_launch.hpp"
#include "lib/agent_output.hpp"
#include "lib/run_command.hpp"
#include "runtime/line_splitter.hpp"
#include "text/utf8_text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace devodiz;

namespace {

const std::string k_fffd = "\xEF\xBF\xBD";

std::vector<std::string> split(const std::vector<std::string>& chunks) {
    runtime::LineSplitter splitter;
    std::vector<std::string> lines;
    auto sink = [&](std::string line) { lines.push_back(std::move(line)); };
    for (const auto& c : chunks) {
        splitter.feed(c, sink);
    }
    splitter.finish(sink);
    return lines;
}

}  // namespace

TEST(LineSplitter, EndsLinesAtNewlineElseAtCarriageReturn) {
    using Lines = std::vector<std::string>;
    struct Row {
        Lines chunks;
        Lines lines;
    } rows[] = {
        {{"ready\n"}, {"ready\n"}},
        {{"a\rb"}, {"a\r", "b"}},
        // A buffered newline wins over an earlier carriage return.
        {{"a\rb\n"}, {"a\rb\n"}},
        {{"x\r\n"}, {"x\r\n"}},
        {{"x\r", "\n"}, {"x\r", "\n"}},
        {{"par", "tial\n"}, {"partial\n"}},
        {{"one\ntwo\nthr", "ee"}, {"one\n", "two\n", "three"}},
        {{"\n\n"}, {"\n", "\n"}},
        {{""}, {}},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(split(r.chunks), r.lines);
    }
}

TEST(LineSplitter, HandsOnAnEndlessLineInBoundedPieces) {
    const std::size_t max = runtime::LineSplitter::k_max_line_bytes;
    const auto lines = split({std::string(max + 10, 'x')});
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].size(), max);
    EXPECT_EQ(lines[1].size(), 10u);
}

TEST(Utf8Lossy, ReplacesEachMaximalIllFormedSubpart) {
    struct Row {
        std::string in;
        std::string out;
    } rows[] = {
        {"plain", "plain"},
        {"h\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\x89", "h\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\x89"},
        {"\xFF", k_fffd},
        {"a\xFF\n", "a" + k_fffd + "\n"},
        {"\xE2\x82", k_fffd},                                     // cut short at the end
        {"\xE2\x82x", k_fffd + "x"},                              // broken off by an ASCII byte
        {"\xC0\xAF", k_fffd + k_fffd},                            // overlong lead
        {"\xED\xA0\x80", k_fffd + k_fffd + k_fffd},               // surrogate
        {"\xF4\x90\x80\x80", k_fffd + k_fffd + k_fffd + k_fffd},  // past U+10FFFF
        {"\xF0\x9F\x98"
         "A",
         k_fffd + "A"},
        {std::string("\0z", 2), std::string("\0z", 2)},
        // Long ASCII runs are checked eight bytes at a time: the bytes around them stay put.
        {std::string(8, 'a') + "\xFF" + std::string(9, 'b'),
         std::string(8, 'a') + k_fffd + std::string(9, 'b')},
        {std::string(15, 'a') + "\xC3\xA9" + std::string(16, 'c') + "\xE2\x82",
         std::string(15, 'a') + "\xC3\xA9" + std::string(16, 'c') + k_fffd},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(text::utf8_lossy(r.in), r.out);
        // Valid text is exactly what decoding leaves unchanged, whichever form decodes it.
        EXPECT_EQ(text::is_utf8(r.in), r.in == r.out) << testing::PrintToString(r.in);
        EXPECT_EQ(text::utf8_lossy_owned(std::string(r.in)), r.out);
    }
}

TEST(AgentOutput, PrintsEachLineWithItsPrefixAndAnEmptyLineAfter) {
    using runtime::OutputStream;
    EXPECT_EQ(lib::agent_line_text(OutputStream::Stdout, "ready\n"), "[agent/stdout] ready\n\n");
    EXPECT_EQ(lib::agent_line_text(OutputStream::Stderr, "oops\n"), "[agent/stderr] oops\n\n");
    EXPECT_EQ(lib::agent_line_text(OutputStream::Stdout, "a\r"), "[agent/stdout] a\r\n");
    EXPECT_EQ(lib::agent_line_text(OutputStream::Stdout, "\xFF\n"),
              "[agent/stdout] " + k_fffd + "\n\n");
    EXPECT_EQ(lib::agent_error_text("pipe broke"), "[agent] error: pipe broke\n");
    EXPECT_EQ(lib::agent_terminated_text({.code = 3, .signal = std::nullopt}),
              "[agent] terminated with code: Some(3), signal: None\n");
    EXPECT_EQ(lib::agent_terminated_text({.code = std::nullopt, .signal = 9}),
              "[agent] terminated with code: None, signal: Some(9)\n");
    EXPECT_EQ(lib::agent_terminated_text({}), "[agent] terminated with code: None, signal: None\n");
}

TEST(HostPaths, ShellAndAgentLocations) {
    EXPECT_EQ(lib::run_command_shell(std::nullopt), "/bin/sh");
    EXPECT_EQ(lib::run_command_shell("/bin/bash"), "/bin/bash");
    EXPECT_EQ(lib::run_command_shell(""), "") << "an empty SHELL is kept and fails to start";
    EXPECT_EQ(lib::run_command_shell("/bin/\xFF"), "/bin/sh");
    EXPECT_EQ(lib::sidecar_path_beside("/opt/devodiz/shell"), "/opt/devodiz/devodiz-agent");
}
