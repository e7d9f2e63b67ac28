#include "voice/stt_supervisor.hpp"

#include "voice/model_dir.hpp"

namespace devodiz::voice {

// Speech input is not built yet: the recognition thread that this starts comes with the
// microphone capture. Until then the models are still checked, so the interface sees the same
// "not installed" text it will see later, and no thread is started.
std::expected<SttSender, std::string> ensure_stt_thread(
    const framework::AppHandle& app, const std::shared_ptr<VoiceShared>& shared) {
    std::lock_guard lock(shared->stt_tx_lock);
    if (shared->stt_tx) {
        return *shared->stt_tx;
    }
    for (auto path : {k_stt_model_path, k_vad_model_path}) {
        if (auto found = model_dir(app, path); !found) {
            return std::unexpected(found.error());
        }
    }
    return std::unexpected(std::string("speech recognition is not available in this build"));
}

}  // namespace devodiz::voice
