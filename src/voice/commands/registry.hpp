#pragma once

#include "bridge/host_command.hpp"

namespace devodiz::voice {

// The arguments the voice commands decode, in order.
namespace args {
using enum bridge::ArgType;
inline constexpr bridge::ArgSpec init[] = {{"loadTts", Bool}};
inline constexpr bridge::ArgSpec set_voice[] = {{"speakerId", I32}, {"speed", F32}};
inline constexpr bridge::ArgSpec speak[] = {{"text", Text}, {"interrupt", Bool}};
}  // namespace args

/// The seven voice commands, sorted by name. They run on the main thread and return at once:
/// loading, synthesis and recognition happen on the voice threads, which answer through events.
// clang-format off
#define DEVODIZ_VOICE_COMMANDS(row)             \
    row(voice_init, main, args::init)           \
    row(voice_set_voice, main, args::set_voice) \
    row(voice_speak, main, args::speak)         \
    row(voice_start_listening, main)            \
    row(voice_status, main)                     \
    row(voice_stop_listening, main)             \
    row(voice_stop_speaking, main)
// clang-format on

DEVODIZ_VOICE_COMMANDS(DEVODIZ_HOST_HANDLER)
inline constexpr bridge::CommandRow k_commands[] = {DEVODIZ_VOICE_COMMANDS(DEVODIZ_HOST_ROW)};
static_assert(bridge::well_formed(k_commands));

}  // namespace devodiz::voice
