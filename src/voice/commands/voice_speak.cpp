#include "voice/commands/registry.hpp"
#include "voice/speech_control.hpp"
#include "voice/voice_backends.hpp"

namespace devodiz::voice {

bridge::CommandResult voice_speak(const bridge::CommandCall& call) {
    auto shared = voice_shared(call.app);
    if (!shared) {
        return std::unexpected(shared.error());
    }
    if (call.args.boolean("interrupt")) {
        stop_speech_now(**shared);
    }
    // Read after the stop, so this job is current and every one queued before it is stale.
    SpeakJob job{call.args.text("text"), (*shared)->generation.load()};
    if (auto sent = tts_send(call.app, *shared, std::move(job)); !sent) {
        return std::unexpected(sent.error());
    }
    return nullptr;
}

}  // namespace devodiz::voice
