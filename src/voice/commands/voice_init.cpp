#include "voice/commands/registry.hpp"
#include "voice/speech_control.hpp"
#include "voice/stt_supervisor.hpp"
#include "voice/voice_backends.hpp"

namespace devodiz::voice {

bridge::CommandResult voice_init(const bridge::CommandCall& call) {
    auto shared = voice_shared(call.app);
    if (!shared) {
        return std::unexpected(shared.error());
    }
    if (call.args.boolean("loadTts")) {
        if (auto sent = tts_send(call.app, *shared, PreloadJob{}); !sent) {
            return std::unexpected(sent.error());
        }
        return nullptr;
    }
    // Only makes sure the thread runs: it loads its models at the first Start.
    if (auto sender = ensure_stt_thread(call.app, *shared); !sender) {
        return std::unexpected(sender.error());
    }
    return nullptr;
}

}  // namespace devodiz::voice
