#pragma once

#include "framework/app.hpp"
#include "voice/voice_shared.hpp"

#include <expected>
#include <memory>
#include <string>

namespace devodiz::voice {

/// Silences speech at once and makes every queued speak job stale: raises the generation,
/// then stops the stored player, if any. Never fails; emits nothing.
void stop_speech_now(VoiceShared& shared);

/// The stored sender to the synthesis thread, or a new thread and its sender. Errors: the
/// model directory's text, or the system's text when no thread can be started; then nothing
/// is stored.
std::expected<TtsSender, std::string> ensure_tts_thread(const framework::AppHandle& app,
                                                        const std::shared_ptr<VoiceShared>& shared);

/// Delivers `job` to the synthesis thread, starting it on first use and once more when it is
/// found dead. On an error text the job is dropped.
std::expected<void, std::string> tts_send(const framework::AppHandle& app,
                                          const std::shared_ptr<VoiceShared>& shared, TtsJob job);

}  // namespace devodiz::voice
