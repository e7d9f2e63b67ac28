#pragma once

#include "runtime/child_process.hpp"
#include "runtime/line_pump.hpp"

#include <string>
#include <string_view>

namespace devodiz::lib {

/// "[agent/stdout] " or "[agent/stderr] ", the line as received (invalid UTF-8 replaced by
/// U+FFFD, its own line end kept), and a newline of its own.
std::string agent_line_text(runtime::OutputStream stream, std::string_view line);

/// "[agent] error: " and the text, with a newline.
std::string agent_error_text(std::string_view error);

/// "[agent] terminated with code: Some(3), signal: None" (each part Some(n) or None), with a
/// newline.
std::string agent_terminated_text(const runtime::ExitStatus& status);

/// The agent output pump: prints each of the agent's events on standard error, one write per
/// message so that lines of the two streams never mix within a line.
runtime::OutputEvents agent_output_pump();

}  // namespace devodiz::lib
