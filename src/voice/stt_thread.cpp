#include "voice/stt_thread.hpp"

#include "text/utf8_text.hpp"
#include "text/white_space.hpp"
#include "voice/mic_capture.hpp"
#include "voice/resampler.hpp"
#include "voice/speech_control.hpp"
#include "voice/vad_detector.hpp"
#include "voice/voice_events.hpp"

#include <pthread.h>

#include <chrono>
#include <cmath>
#include <optional>
#include <string>

namespace devodiz::voice {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint32_t k_detector_rate = 16000;  // Hz
constexpr auto k_chunk_wait = std::chrono::milliseconds(100);
constexpr auto k_idle_wait = std::chrono::hours(1);
constexpr auto k_stall_after = std::chrono::seconds(5);
constexpr int k_stall_seconds = 5;  // as the stall line states it
constexpr std::uint32_t k_max_reopens = 2;
constexpr auto k_silent_check_after = std::chrono::seconds(3);
constexpr float k_silent_peak = 0.0001f;
constexpr std::size_t k_min_segment = 4000;  // samples: a quarter second at 16 kHz

/// What ends a listening session.
enum class SessionEnd { Idle, ThreadEnds };

class RecognitionLoop {
  public:
    RecognitionLoop(framework::AppHandle app, std::shared_ptr<VoiceShared> shared,
                    std::filesystem::path recognizer_dir, std::filesystem::path vad_model,
                    SpeechRecognizerFactory factory)
        : app_(std::move(app)),
          shared_(std::move(shared)),
          recognizer_dir_(std::move(recognizer_dir)),
          vad_model_(std::move(vad_model)),
          factory_(std::move(factory)) {}

    void run(JobReceiver<SttCtl>& control) {
        for (;;) {
            auto received = control.wait_for(k_idle_wait);
            if (std::holds_alternative<ChannelClosed>(received)) {
                return;
            }
            const auto* message = std::get_if<SttCtl>(&received);
            if (message && *message == SttCtl::Start && listen(control) == SessionEnd::ThreadEnds) {
                return;
            }
        }
    }

  private:
    /// One session's microphone and what depends on its rate.
    struct Session {
        MicSession mic;
        std::optional<Resampler> resampler;  // none at 16 kHz, or when it cannot be made
        Clock::time_point started;
        Clock::time_point last_chunk;
        std::uint32_t reopens = 0;
        float peak = 0.0f;
        bool silent_check_made = false;
    };

    static std::optional<Resampler> resampler_for(std::uint32_t sample_rate) {
        if (sample_rate == k_detector_rate) {
            return std::nullopt;
        }
        return Resampler::create(sample_rate, k_detector_rate);
    }

    void end_listening() {
        shared_->listening = false;
        emit_flag(app_, k_event_listening, false);
    }

    /// Creates what is missing of the detector and the recognizer; on failure drops the
    /// microphone, reports it and ends the (not yet started) session.
    bool models_ready(std::optional<Session>& session) {
        if (!detector_) {
            auto created = VadDetector::create(vad_model_);
            if (!created) {
                session.reset();
                end_listening();
                emit_error(app_, "VAD init failed: " + created.error());
                return false;
            }
            detector_ = std::move(*created);
        }
        if (!recognizer_) {
            emit_flag(app_, k_event_stt_loading, true);
            auto created = factory_(recognizer_dir_);
            emit_flag(app_, k_event_stt_loading, false);
            if (!created) {
                session.reset();
                end_listening();
                emit_error(app_, "STT init failed: " + created.error());
                return false;
            }
            recognizer_ = std::move(*created);
            shared_->stt_loaded = true;
        }
        return true;
    }

    SessionEnd listen(JobReceiver<SttCtl>& control) {
        auto mic = open_mic_session();
        if (!mic) {
            end_listening();
            emit_error(app_, "mic open failed: " + mic.error());
            return SessionEnd::Idle;
        }
        std::optional<Session> session(Session{std::move(*mic), {}, {}, {}});
        if (!models_ready(session)) {
            return SessionEnd::Idle;
        }
        detector_->clear_and_reset();
        session->resampler = resampler_for(session->mic.sample_rate);
        shared_->listening = true;
        emit_flag(app_, k_event_listening, true);
        session->started = session->last_chunk = Clock::now();

        for (;;) {
            auto received = control.wait_for(std::chrono::milliseconds(0));
            if (std::holds_alternative<ChannelClosed>(received)) {
                session.reset();
                end_listening();
                return SessionEnd::ThreadEnds;
            }
            if (const auto* message = std::get_if<SttCtl>(&received);
                message && *message == SttCtl::Stop) {
                detector_->flush();
                drain_segments(session->mic.echo_cancel);
                session.reset();
                end_listening();
                return SessionEnd::Idle;
            }

            auto chunk = session->mic.rx.wait_for(k_chunk_wait);
            if (std::holds_alternative<ChunkTimedOut>(chunk) &&
                Clock::now() - session->last_chunk < k_stall_after) {
                continue;
            }
            if (!std::holds_alternative<Chunk>(chunk)) {
                if (!recover_from_stall(*session)) {
                    return SessionEnd::Idle;
                }
                continue;
            }
            take_chunk(*session, std::get<Chunk>(chunk));
        }
    }

    /// The stall rule: reopen the microphone, at most twice a session. False when the session
    /// has ended (reported, listening false).
    bool recover_from_stall(Session& session) {
        if (session.reopens >= k_max_reopens) {
            session.mic.stream.reset();
            end_listening();
            emit_error(app_, k_mic_unrecoverable_text);
            return false;
        }
        ++session.reopens;
        log_voice_line("mic stalled (" + std::to_string(k_stall_seconds) +
                       "s no audio) — reopening (attempt " + std::to_string(session.reopens) + ")");
        session.mic.stream.reset();  // the old device is closed before the new one opens
        auto reopened = open_mic_session();
        if (!reopened) {
            end_listening();
            emit_error(app_, "mic reopen failed: " + reopened.error());
            return false;
        }
        session.mic = std::move(*reopened);
        session.resampler = resampler_for(session.mic.sample_rate);
        detector_->clear_and_reset();
        session.last_chunk = Clock::now();
        return true;
    }

    void take_chunk(Session& session, const Chunk& chunk) {
        const auto now = Clock::now();
        session.last_chunk = now;
        if (!session.silent_check_made) {
            for (float sample : chunk) {
                const float level = std::fabs(sample);
                if (level > session.peak) {  // false for not-a-number
                    session.peak = level;
                }
            }
            if (now - session.started > k_silent_check_after) {
                if (session.peak < k_silent_peak) {
                    emit_error(app_, k_mic_silent_text);
                }
                session.silent_check_made = true;
            }
        }

        const bool speaking = shared_->speaking;
        const bool echo_cancel = session.mic.echo_cancel;
        if (speaking && !echo_cancel) {
            // Nothing heard while the system speaks reaches the recognizer, and speech cut
            // in two by it is forgotten.
            detector_->clear_and_reset();
            return;
        }
        if (session.resampler) {
            detector_->accept(session.resampler->resample(chunk));
        } else {
            detector_->accept(chunk);
        }
        if (speaking && detector_->speech_in_progress()) {
            stop_speech_now(*shared_);  // barge-in: the user talks over the system
        }
        drain_segments(echo_cancel);
    }

    void drain_segments(bool echo_cancel) {
        while (auto segment = detector_->pop_segment()) {
            if (segment->size() < k_min_segment || (!echo_cancel && shared_->speaking)) {
                continue;
            }
            auto text = recognizer_->transcribe(*segment);
            if (!text) {
                continue;
            }
            const std::string valid = text::utf8_lossy(*text);
            const std::string_view trimmed = text::trim_white_space(valid);
            if (!trimmed.empty()) {
                emit_text(app_, k_event_final, trimmed);
            }
        }
    }

    framework::AppHandle app_;
    std::shared_ptr<VoiceShared> shared_;
    std::filesystem::path recognizer_dir_;
    std::filesystem::path vad_model_;
    SpeechRecognizerFactory factory_;
    std::unique_ptr<VadDetector> detector_;
    std::unique_ptr<SpeechRecognizer> recognizer_;
};

}  // namespace

void stt_thread(framework::AppHandle app, std::shared_ptr<VoiceShared> shared,
                JobReceiver<SttCtl> control, std::filesystem::path recognizer_dir,
                std::filesystem::path vad_model, SpeechRecognizerFactory recognizer_factory) {
    pthread_setname_np(pthread_self(), "voice-stt");
    RecognitionLoop loop(std::move(app), std::move(shared), std::move(recognizer_dir),
                         std::move(vad_model), std::move(recognizer_factory));
    loop.run(control);
}

}  // namespace devodiz::voice
