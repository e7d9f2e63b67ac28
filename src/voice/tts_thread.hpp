#pragma once

#include "framework/app.hpp"
#include "voice/tts_engine.hpp"
#include "voice/voice_shared.hpp"

#include <filesystem>
#include <memory>

namespace devodiz::voice {

/// The body of the thread "voice-tts": opens the default output, then speaks the jobs of
/// `receiver` in order until every sender is gone. It ends at once, dropping its queue, when
/// the output cannot be opened. Reports failures only through emit_error.
void tts_thread(framework::AppHandle app, std::shared_ptr<VoiceShared> shared,
                std::filesystem::path model_dir, TtsEngineFactory engine_factory,
                JobReceiver<TtsJob> receiver);

}  // namespace devodiz::voice
