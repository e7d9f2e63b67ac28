#include "voice/commands/registry.hpp"
#include "voice/speech_control.hpp"
#include "voice/stt_supervisor.hpp"
#include "voice/voice_backends.hpp"
#include "voice/voice_events.hpp"

namespace devodiz::voice {

bridge::CommandResult voice_start_listening(const bridge::CommandCall& call) {
    auto shared = voice_shared(call.app);
    if (!shared) {
        return std::unexpected(shared.error());
    }
    stop_speech_now(**shared);
    auto sender = ensure_stt_thread(call.app, *shared);
    if (!sender) {
        return std::unexpected(sender.error());
    }
    if (!sender->send(SttCtl::Start)) {
        return nullptr;
    }
    log_voice_line("STT thread is dead — respawning it");
    {
        std::lock_guard lock((*shared)->stt_tx_lock);
        (*shared)->stt_tx.reset();
    }
    (*shared)->listening = false;
    emit_flag(call.app, k_event_listening, false);
    (*shared)->stt_loaded = false;
    auto again = ensure_stt_thread(call.app, *shared);
    if (!again) {
        return std::unexpected(again.error());
    }
    if (again->send(SttCtl::Start)) {
        return std::unexpected(std::string("sending on a closed channel"));
    }
    return nullptr;
}

}  // namespace devodiz::voice
