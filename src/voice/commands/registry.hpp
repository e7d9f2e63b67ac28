#pragma once

#include "commands/bridge_command.hpp"
#include "voice/commands/voice_commands.hpp"

namespace devodiz::voice {

// The arguments the voice commands decode, in order.
namespace args {
using enum commands::ArgType;
inline constexpr commands::ArgSpec init[] = {{"loadTts", Bool}};
inline constexpr commands::ArgSpec set_voice[] = {{"speakerId", I32}, {"speed", F32}};
inline constexpr commands::ArgSpec speak[] = {{"text", Text}, {"interrupt", Bool}};
}  // namespace args

/// The seven voice commands, sorted by name. All run on the main thread.
inline constexpr commands::CommandRow k_commands[] = {
    {"voice_init", commands::CommandMode::Sync, args::init, voice_init},
    {"voice_set_voice", commands::CommandMode::Sync, args::set_voice, voice_set_voice},
    {"voice_speak", commands::CommandMode::Sync, args::speak, voice_speak},
    {"voice_start_listening", commands::CommandMode::Sync, {}, voice_start_listening},
    {"voice_status", commands::CommandMode::Sync, {}, voice_status},
    {"voice_stop_listening", commands::CommandMode::Sync, {}, voice_stop_listening},
    {"voice_stop_speaking", commands::CommandMode::Sync, {}, voice_stop_speaking},
};
static_assert(commands::well_formed(k_commands));

}  // namespace devodiz::voice
