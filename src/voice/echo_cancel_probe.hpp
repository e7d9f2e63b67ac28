#pragma once

#include <string_view>

namespace devodiz::voice {

/// The name of the echo-cancelled capture source that the system's sound server provides; the
/// shell only looks for it and never creates it.
inline constexpr std::string_view k_echo_cancel_marker = "dizuz_ir_avuver";

/// True when the sound server's answer for its default source names the echo-cancelled source
/// anywhere in it.
bool names_echo_cancel_source(std::string_view default_source);

/// Asks the sound server for its default source (`pactl get-default-source`, waited for, its
/// exit status not examined) and tells whether it is the echo-cancelled one. A `pactl` that
/// cannot start, or that does not end within a few seconds, counts as "no".
bool default_source_is_echo_cancelled();

}  // namespace devodiz::voice
