#include "voice/commands/registry.hpp"

#include "voice/commands/voice_commands.hpp"

namespace devodiz::voice {

void register_voice_commands(lib::CommandHandlers& handlers) {
    handlers.add("voice_init", lib::SyncHandler(voice_init));
    handlers.add("voice_start_listening", lib::SyncHandler(voice_start_listening));
    handlers.add("voice_stop_listening", lib::SyncHandler(voice_stop_listening));
    handlers.add("voice_speak", lib::SyncHandler(voice_speak));
    handlers.add("voice_stop_speaking", lib::SyncHandler(voice_stop_speaking));
    handlers.add("voice_status", lib::SyncHandler(voice_status));
    handlers.add("voice_set_voice", lib::SyncHandler(voice_set_voice));
}

}  // namespace devodiz::voice
