#include "lib/agent_output.hpp"

#include "text/utf8_text.hpp"

#include <cstdio>
#include <optional>

namespace devodiz::lib {
namespace {

std::string optional_text(const std::optional<int>& value) {
    return value ? "Some(" + std::to_string(*value) + ")" : std::string("None");
}

void write_stderr(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

}  // namespace

std::string agent_line_text(runtime::OutputStream stream, std::string_view line) {
    std::string text =
        stream == runtime::OutputStream::Stdout ? "[agent/stdout] " : "[agent/stderr] ";
    text += devodiz::text::utf8_lossy(line);
    text += '\n';
    return text;
}

std::string agent_error_text(std::string_view error) {
    std::string text = "[agent] error: ";
    text += error;
    text += '\n';
    return text;
}

std::string agent_terminated_text(const runtime::ExitStatus& status) {
    return "[agent] terminated with code: " + optional_text(status.code) +
           ", signal: " + optional_text(status.signal) + "\n";
}

runtime::OutputEvents agent_output_pump() {
    return runtime::OutputEvents{
        .on_line = [](runtime::OutputStream stream,
                      std::string line) { write_stderr(agent_line_text(stream, line)); },
        .on_error = [](runtime::OutputStream,
                       std::string error) { write_stderr(agent_error_text(error)); },
        .on_exit = [](runtime::ExitStatus status) { write_stderr(agent_terminated_text(status)); },
    };
}

}  // namespace devodiz::lib
