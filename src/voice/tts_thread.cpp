#include "voice/tts_thread.hpp"

#include "voice/alsa_output.hpp"
#include "voice/audio_player.hpp"
#include "voice/voice_events.hpp"

#include <pthread.h>

#include <chrono>
#include <optional>
#include <type_traits>

namespace devodiz::voice {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto k_job_wait = std::chrono::milliseconds(100);
constexpr auto k_quiet_before_end = std::chrono::milliseconds(300);

/// The state the thread owns between jobs.
class SpeechLoop {
  public:
    SpeechLoop(framework::AppHandle app, std::shared_ptr<VoiceShared> shared,
               std::filesystem::path model_dir, TtsEngineFactory factory,
               std::shared_ptr<AudioPlayer> player)
        : app_(std::move(app)),
          shared_(std::move(shared)),
          model_dir_(std::move(model_dir)),
          factory_(std::move(factory)),
          player_(std::move(player)) {}

    void run(JobReceiver<TtsJob>& receiver) {
        for (;;) {
            auto received = receiver.wait_for(k_job_wait);
            if (std::holds_alternative<ChannelClosed>(received)) {
                return;
            }
            if (std::holds_alternative<WaitTimedOut>(received)) {
                check_end_of_speech();
                continue;
            }
            TtsJob& job = std::get<TtsJob>(received);
            if (std::holds_alternative<PreloadJob>(job)) {
                (void)make_engine_ready();
                check_end_of_speech();
                continue;
            }
            if (speak(std::get<SpeakJob>(job))) {
                check_end_of_speech();
            }
        }
    }

  private:
    bool make_engine_ready() {
        if (engine_) {
            return true;
        }
        emit_flag(app_, k_event_tts_loading, true);
        auto created = factory_(model_dir_);
        emit_flag(app_, k_event_tts_loading, false);
        if (!created) {
            emit_error(app_, "TTS init failed: " + created.error());
            return false;
        }
        engine_ = std::move(*created);
        shared_->tts_loaded = true;
        return true;
    }

    /// One Speak job; false when the job was dropped, which skips this pass's end check.
    bool speak(SpeakJob& job) {
        if (job.generation != shared_->generation.load()) {
            return false;
        }
        if (!make_engine_ready()) {
            return false;
        }
        SpeechSettings settings;
        settings.sid = shared_->sid.load();
        {
            std::lock_guard lock(shared_->speed_lock);
            settings.speed = shared_->speed;
        }
        // The engine reads NUL-terminated text: a NUL ends the text there.
        if (const auto nul = job.text.find('\0'); nul != std::string::npos) {
            job.text.resize(nul);
        }
        auto speech = engine_->generate(job.text, settings);
        if (!speech) {
            emit_error(app_, "TTS generation failed");
            return false;
        }
        if (job.generation != shared_->generation.load() || speech->samples.empty()) {
            return false;
        }
        SampleBuffer buffer;
        buffer.channels = 1;
        buffer.sample_rate = speech->sample_rate > 1 ? speech->sample_rate : 1;
        buffer.samples = std::move(speech->samples);
        player_->append(std::move(buffer));
        empty_since_.reset();
        if (!shared_->speaking.exchange(true)) {
            emit_flag(app_, k_event_speaking, true);
        }
        job.text.clear();
        return true;
    }

    void check_end_of_speech() {
        const bool idle = player_->unfinished() == 0;
        if (shared_->speaking.load() && idle) {
            const auto now = Clock::now();
            if (!empty_since_) {
                empty_since_ = now;
            } else if (now - *empty_since_ >= k_quiet_before_end) {
                empty_since_.reset();
                shared_->speaking = false;
                emit_flag(app_, k_event_speaking, false);
            }
        } else if (!idle) {
            empty_since_.reset();
        }
    }

    framework::AppHandle app_;
    std::shared_ptr<VoiceShared> shared_;
    std::filesystem::path model_dir_;
    TtsEngineFactory factory_;
    std::shared_ptr<AudioPlayer> player_;
    std::unique_ptr<TtsEngine> engine_;  // created on first use, kept for the thread's life
    std::optional<Clock::time_point> empty_since_;
};

}  // namespace

void tts_thread(framework::AppHandle app, std::shared_ptr<VoiceShared> shared,
                std::filesystem::path model_dir, TtsEngineFactory engine_factory,
                JobReceiver<TtsJob> receiver) {
    pthread_setname_np(pthread_self(), "voice-tts");
    auto output = AlsaOutput::open_default();
    if (!output) {
        // The queue goes first, with the jobs in it: a speak that follows the report must
        // find the thread dead and start a new one, not land in a queue nobody reads.
        { const JobReceiver<TtsJob> dropped = std::move(receiver); }
        emit_error(app, "audio output open failed: " + output.error());
        return;
    }
    auto player = std::make_shared<AudioPlayer>(std::move(*output));
    {
        std::lock_guard lock(shared->player_lock);
        shared->player = player;
    }
    SpeechLoop loop(app, shared, std::move(model_dir), std::move(engine_factory), player);
    loop.run(receiver);
}

}  // namespace devodiz::voice
