#include "voice/commands/registry.hpp"
#include "voice/voice_backends.hpp"
#include "voice/voice_events.hpp"

#include <optional>

namespace devodiz::voice {

bridge::CommandResult voice_stop_listening(const bridge::CommandCall& call) {
    auto shared = voice_shared(call.app);
    if (!shared) {
        return nullptr;
    }
    std::optional<SttSender> sender;
    {
        std::lock_guard lock((*shared)->stt_tx_lock);
        sender = (*shared)->stt_tx;
    }
    if (!sender || !sender->send(SttCtl::Stop)) {
        return nullptr;
    }
    // The thread is dead: forget it, and say that nothing listens.
    {
        std::lock_guard lock((*shared)->stt_tx_lock);
        (*shared)->stt_tx.reset();
    }
    (*shared)->listening = false;
    emit_flag(call.app, k_event_listening, false);
    return nullptr;
}

}  // namespace devodiz::voice
