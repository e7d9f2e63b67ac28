#include "voice/speech_control.hpp"

#include "voice/audio_player.hpp"
#include "voice/model_dir.hpp"
#include "voice/tts_thread.hpp"
#include "voice/voice_backends.hpp"
#include "voice/voice_events.hpp"

#include <system_error>
#include <thread>

namespace devodiz::voice {

void stop_speech_now(VoiceShared& shared) {
    shared.generation.fetch_add(1);
    std::lock_guard lock(shared.player_lock);
    if (shared.player) {
        shared.player->stop();
    }
}

std::expected<TtsSender, std::string> ensure_tts_thread(
    const framework::AppHandle& app, const std::shared_ptr<VoiceShared>& shared) {
    std::lock_guard lock(shared->tts_tx_lock);
    if (shared->tts_tx) {
        return *shared->tts_tx;
    }
    auto models = model_dir(app, k_tts_model_path);
    if (!models) {
        return std::unexpected(models.error());
    }
    auto [sender, receiver] = make_job_channel<TtsJob>();
    try {
        std::thread(tts_thread, app, shared, std::move(*models), tts_engine_factory(app),
                    std::move(receiver))
            .detach();
    } catch (const std::system_error& error) {
        return std::unexpected(error.code().message());
    }
    shared->tts_tx = sender;
    return sender;
}

std::expected<void, std::string> tts_send(const framework::AppHandle& app,
                                          const std::shared_ptr<VoiceShared>& shared, TtsJob job) {
    auto sender = ensure_tts_thread(app, shared);
    if (!sender) {
        return std::unexpected(sender.error());
    }
    auto returned = sender->send(std::move(job));
    if (!returned) {
        return {};
    }
    log_voice_line("TTS thread is dead — respawning it");
    {
        std::lock_guard lock(shared->tts_tx_lock);
        shared->tts_tx.reset();
    }
    {
        std::lock_guard lock(shared->player_lock);
        shared->player.reset();
    }
    shared->tts_loaded = false;
    shared->speaking = false;
    auto again = ensure_tts_thread(app, shared);
    if (!again) {
        return std::unexpected(again.error());
    }
    // A fresh thread that cannot open the audio output drops its queue and reports that itself
    // (a "voice-error" event), as the first one did; a job that lands after the drop is lost
    // with the same report, so the speak answers as it did the first time.
    (void)again->send(std::move(*returned));
    return {};
}

}  // namespace devodiz::voice
