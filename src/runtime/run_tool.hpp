#pragma once

#include <boost/asio/awaitable.hpp>

#include <cstdint>
#include <expected>
#include <string>
#include <vector>

namespace devodiz::runtime {

class Runtime;

/// How one tool run ended. Both texts are decoded as UTF-8 (invalid bytes become U+FFFD) and
/// stripped of white space at both ends.
struct ToolReport {
    std::string out;       // standard output; empty after a failed start or a time-out
    std::string err;       // standard error, or "Command timed out", or the start failure's text
    bool success = false;  // started, and exited by itself with status 0 within the time-out
};

/// True for a run that started and ended with success; false for a failed start, a failure or
/// a time-out alike.
inline bool tool_succeeded(const std::expected<ToolReport, std::string>& run) {
    return run && run->success;
}

/// Time-outs of the tool runs of the display and window commands.
inline constexpr std::uint64_t k_presence_probe_timeout = 2;  // s, for `which <tool>`
inline constexpr std::uint64_t k_tool_timeout = 5;            // s, for every other tool

/// Runs one tool from an argument vector: argv[0] is found on PATH unless it holds a slash,
/// every further item reaches the tool as one argument, unexpanded (no shell). Standard input is
/// the shell's own; both output streams are captured and drained together.
///
/// The only error is "Empty command" for an empty vector (nothing is started). Every other
/// outcome is a report: a failed start gives success false and the system's error text followed
/// by " (os error N)"; a tool still running after `timeout_seconds` is killed and reaped (a hung
/// compositor never leaves stuck tools behind) and gives "Command timed out". A time-out too
/// large to represent means no time-out.
boost::asio::awaitable<std::expected<ToolReport, std::string>> run_tool(
    Runtime& runtime, std::vector<std::string> argv, std::uint64_t timeout_seconds);

}  // namespace devodiz::runtime
