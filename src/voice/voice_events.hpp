#pragma once

#include "framework/app.hpp"

#include <string_view>

namespace devodiz::voice {

// The six voice events, emitted to every window.
inline constexpr std::string_view k_event_listening = "voice-listening";
inline constexpr std::string_view k_event_stt_loading = "voice-stt-loading";
inline constexpr std::string_view k_event_tts_loading = "voice-tts-loading";
inline constexpr std::string_view k_event_speaking = "voice-speaking";
inline constexpr std::string_view k_event_final = "voice-final";
inline constexpr std::string_view k_event_error = "voice-error";

/// Emits a boolean voice event. A failed delivery is ignored: the flag it reports is already
/// stored and readable through voice_status.
void emit_flag(const framework::AppHandle& app, std::string_view event, bool value);

/// Emits `event` with a VoiceText payload ({"text": text}); a failed delivery is ignored.
void emit_text(const framework::AppHandle& app, std::string_view event, std::string_view text);

/// The one way a voice thread reports a failure: "[voice] " and the message on standard error,
/// then voice-error with the message.
void emit_error(const framework::AppHandle& app, std::string_view message);

/// Writes "[voice] " and `message` as one line on standard error.
void log_voice_line(std::string_view message);

}  // namespace devodiz::voice
