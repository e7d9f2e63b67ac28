#include "voice/stt_supervisor.hpp"

#include "voice/model_dir.hpp"
#include "voice/stt_thread.hpp"
#include "voice/voice_backends.hpp"

#include <system_error>
#include <thread>

namespace devodiz::voice {

std::expected<SttSender, std::string> ensure_stt_thread(
    const framework::AppHandle& app, const std::shared_ptr<VoiceShared>& shared) {
    std::lock_guard lock(shared->stt_tx_lock);
    if (shared->stt_tx) {
        return *shared->stt_tx;
    }
    auto recognizer_dir = model_dir(app, k_stt_model_path);
    if (!recognizer_dir) {
        return std::unexpected(recognizer_dir.error());
    }
    auto vad_model = model_dir(app, k_vad_model_path);
    if (!vad_model) {
        return std::unexpected(vad_model.error());
    }
    auto [sender, receiver] = make_job_channel<SttCtl>();
    try {
        std::thread(stt_thread, app, shared, std::move(receiver), std::move(*recognizer_dir),
                    std::move(*vad_model), stt_recognizer_factory(app))
            .detach();
    } catch (const std::system_error& error) {
        return std::unexpected(error.code().message());
    }
    shared->stt_tx = sender;
    return sender;
}

}  // namespace devodiz::voice
