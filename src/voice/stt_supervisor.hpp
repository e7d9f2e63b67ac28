#pragma once

#include "framework/app.hpp"
#include "voice/voice_shared.hpp"

#include <expected>
#include <memory>
#include <string>

namespace devodiz::voice {

/// The stored sender to the recognition thread "voice-stt", or a new thread and its sender,
/// with the stt_tx lock held throughout. Errors: a model path's text, or why no thread runs.
std::expected<SttSender, std::string> ensure_stt_thread(const framework::AppHandle& app,
                                                        const std::shared_ptr<VoiceShared>& shared);

}  // namespace devodiz::voice
