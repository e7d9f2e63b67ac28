#pragma once

#include "voice/job_channel.hpp"
#include "voice/stt_ctl.hpp"
#include "voice/tts_job.hpp"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

namespace devodiz::voice {

class AudioPlayer;

using TtsSender = JobSender<TtsJob>;
using SttSender = JobSender<SttCtl>;

/// The one voice state of the process, shared by the voice commands and the two voice threads.
/// It is the application's managed state (registered at start-up), so every command and thread
/// reaches the same instance through its application handle. Each lock guards one field and no
/// code holds two of them at once.
struct VoiceShared {
    /// The synthesis thread's player, so a stop can silence it from any thread.
    std::mutex player_lock;
    std::shared_ptr<AudioPlayer> player;  // guarded by player_lock

    /// Speech generation: a stop adds 1, and a job queued under an older value is stale.
    std::atomic<std::uint64_t> generation{0};

    std::mutex stt_tx_lock;
    std::optional<SttSender> stt_tx;  // guarded by stt_tx_lock
    std::mutex tts_tx_lock;
    std::optional<TtsSender> tts_tx;  // guarded by tts_tx_lock

    std::atomic<std::int32_t> sid{1};  // speaker id of every synthesis
    std::mutex speed_lock;
    float speed = 1.0f;  // guarded by speed_lock; 0.5 to 2.0 once set

    std::atomic<bool> listening{false};
    std::atomic<bool> speaking{false};
    std::atomic<bool> stt_loaded{false};
    std::atomic<bool> tts_loaded{false};
};

}  // namespace devodiz::voice
