#include "voice/mic_capture.hpp"

#include "voice/echo_cancel_probe.hpp"
#include "voice/mono_fold.hpp"
#include "voice/voice_events.hpp"

#include <alsa/asoundlib.h>
#include <pthread.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

namespace devodiz::voice {
namespace {

constexpr int k_wait_slice = 100;  // ms; how soon the capture thread sees a stop
constexpr int k_error_limit = 20;  // consecutive errors after which the stream is given up
constexpr auto k_stop_wait = std::chrono::seconds(1);  // for the capture thread to end
constexpr unsigned k_preferred_channels = 2;
constexpr unsigned k_preferred_rates[] = {48000, 44100};  // Hz, in order of preference

struct PcmCloser {
    void operator()(snd_pcm_t* pcm) const {
        snd_pcm_drop(pcm);
        snd_pcm_close(pcm);
    }
};
using PcmHandle = std::unique_ptr<snd_pcm_t, PcmCloser>;

std::string alsa_text(int code) {
    return snd_strerror(code);
}

/// The device's own choice among the layouts it accepts: stereo when it can, else the nearest
/// count; 48 kHz, else 44.1 kHz, else its highest rate.
struct PreferredConfig {
    unsigned channels = 0;
    unsigned sample_rate = 0;  // Hz
};

std::expected<PreferredConfig, std::string> preferred_config(snd_pcm_t* pcm) {
    snd_pcm_hw_params_t* hw = nullptr;
    snd_pcm_hw_params_alloca(&hw);
    int rc = snd_pcm_hw_params_any(pcm, hw);
    unsigned min_channels = 0;
    unsigned max_channels = 0;
    unsigned min_rate = 0;
    unsigned max_rate = 0;
    if (rc >= 0) {
        rc = snd_pcm_hw_params_get_channels_min(hw, &min_channels);
    }
    if (rc >= 0) {
        rc = snd_pcm_hw_params_get_channels_max(hw, &max_channels);
    }
    if (rc >= 0) {
        rc = snd_pcm_hw_params_get_rate_min(hw, &min_rate, nullptr);
    }
    if (rc >= 0) {
        rc = snd_pcm_hw_params_get_rate_max(hw, &max_rate, nullptr);
    }
    if (rc < 0) {
        return std::unexpected(alsa_text(rc));
    }
    PreferredConfig config;
    config.channels = std::clamp(k_preferred_channels, min_channels, max_channels);
    config.sample_rate = max_rate;
    for (unsigned rate : k_preferred_rates) {
        if (min_rate <= rate && rate <= max_rate) {
            config.sample_rate = rate;
            break;
        }
    }
    return config;
}

/// Sets interleaved 32-bit float samples of `config`, leaving buffer and period at the
/// device's defaults; returns the period in frames.
std::expected<snd_pcm_uframes_t, std::string> build_stream(snd_pcm_t* pcm,
                                                           const PreferredConfig& config) {
    snd_pcm_hw_params_t* hw = nullptr;
    snd_pcm_hw_params_alloca(&hw);
    int rc = snd_pcm_hw_params_any(pcm, hw);
    if (rc >= 0) {
        rc = snd_pcm_hw_params_set_access(pcm, hw, SND_PCM_ACCESS_RW_INTERLEAVED);
    }
    if (rc >= 0) {
        rc = snd_pcm_hw_params_set_format(pcm, hw, SND_PCM_FORMAT_FLOAT_LE);
    }
    if (rc >= 0) {
        rc = snd_pcm_hw_params_set_channels(pcm, hw, config.channels);
    }
    if (rc >= 0) {
        rc = snd_pcm_hw_params_set_rate(pcm, hw, config.sample_rate, 0);
    }
    if (rc >= 0) {
        rc = snd_pcm_hw_params(pcm, hw);
    }
    snd_pcm_uframes_t period = 0;
    if (rc >= 0) {
        rc = snd_pcm_hw_params_get_period_size(hw, &period, nullptr);
    }
    if (rc < 0) {
        return std::unexpected(alsa_text(rc));
    }
    return period > 0 ? period : 1024;
}

/// What the capture thread shares with its stream: the device, and whether the thread has
/// finished. The last owner closes the device.
struct CaptureState {
    explicit CaptureState(PcmHandle pcm_) : pcm(std::move(pcm_)) {}
    PcmHandle pcm;
    std::mutex mutex;
    std::condition_variable done_changed;
    bool done = false;  // guarded by mutex
};

class AlsaMicStream final : public MicStream {
  public:
    AlsaMicStream(PcmHandle pcm, unsigned channels, snd_pcm_uframes_t period, ChunkSender sender)
        : state_(std::make_shared<CaptureState>(std::move(pcm))),
          capture_(
              [state = state_, channels, period, sender = std::move(sender)](std::stop_token stop) {
                  capture(stop, *state, channels, period, sender);
                  std::lock_guard lock(state->mutex);
                  state->done = true;
                  state->done_changed.notify_all();
              }) {}
    ~AlsaMicStream() override {
        capture_.request_stop();
        bool finished = false;
        {
            std::unique_lock lock(state_->mutex);
            finished =
                state_->done_changed.wait_for(lock, k_stop_wait, [&] { return state_->done; });
        }
        if (finished) {
            capture_.join();
        } else {
            // A sound server that died under the stream can leave the library's read hanging:
            // the session must not hang with it. The thread keeps the device and closes it if
            // it ever returns.
            capture_.detach();
        }
    }
    AlsaMicStream(const AlsaMicStream&) = delete;
    AlsaMicStream& operator=(const AlsaMicStream&) = delete;

  private:
    /// The capture thread: one read per period, each handed to deliver_period. A stream error
    /// is logged and recovered from; a stream that cannot be recovered ends the thread, which
    /// drops the sender, so the receiver sees the queue closed.
    static void capture(const std::stop_token& stop, CaptureState& state, unsigned channels,
                        snd_pcm_uframes_t period, const ChunkSender& sender) {
        pthread_setname_np(pthread_self(), "voice-mic");
        snd_pcm_t* pcm = state.pcm.get();
        std::vector<float> buffer(static_cast<std::size_t>(period) * channels);
        int errors = 0;
        while (!stop.stop_requested()) {
            const int ready = snd_pcm_wait(pcm, k_wait_slice);
            if (ready == 0) {
                continue;
            }
            const snd_pcm_sframes_t got =
                ready < 0 ? ready : snd_pcm_readi(pcm, buffer.data(), period);
            if (got == -EAGAIN) {
                continue;
            }
            if (got < 0) {
                if (!recover(pcm, static_cast<int>(got)) || ++errors >= k_error_limit) {
                    return;
                }
                continue;
            }
            errors = 0;
            deliver_period(
                std::span<const float>(buffer.data(), static_cast<std::size_t>(got) * channels),
                channels, sender);
        }
    }

    /// The error callback: logs the stream error, then tries to get the device going again.
    static bool recover(snd_pcm_t* pcm, int code) {
        log_voice_line("mic stream error: " + alsa_text(code));
        if (snd_pcm_recover(pcm, code, 1) < 0) {
            return false;
        }
        return snd_pcm_start(pcm) >= 0 || snd_pcm_state(pcm) == SND_PCM_STATE_RUNNING;
    }

    std::shared_ptr<CaptureState> state_;
    std::jthread capture_;  // last, so it starts once the state is there
};

}  // namespace

void deliver_period(std::span<const float> interleaved, unsigned channels,
                    const ChunkSender& sender) {
    (void)sender.try_send(fold_to_mono(interleaved, channels));
}

std::expected<MicSession, std::string> open_mic_session() {
    auto [sender, receiver] = make_chunk_queue(k_chunk_queue_capacity);
    snd_pcm_t* raw = nullptr;
    const int opened = snd_pcm_open(&raw, "default", SND_PCM_STREAM_CAPTURE, SND_PCM_NONBLOCK);
    if (opened == -ENOENT || opened == -ENODEV) {
        return std::unexpected(std::string("no microphone available"));
    }
    if (opened < 0) {
        return std::unexpected(alsa_text(opened));
    }
    PcmHandle pcm(raw);
    auto config = preferred_config(pcm.get());
    if (!config) {
        return std::unexpected(config.error());
    }
    auto period = build_stream(pcm.get(), *config);
    if (!period) {
        return std::unexpected(period.error());
    }
    int rc = snd_pcm_prepare(pcm.get());
    if (rc >= 0) {
        rc = snd_pcm_start(pcm.get());
    }
    if (rc < 0) {
        return std::unexpected(alsa_text(rc));
    }
    auto stream = std::make_unique<AlsaMicStream>(std::move(pcm), config->channels, *period,
                                                  std::move(sender));
    const bool echo_cancel = default_source_is_echo_cancelled();
    log_voice_line(echo_cancel ? "echo-cancelled mic active (PipeWire dizuz_ir_avuver)"
                               : "raw mic (no dizuz_ir_avuver default) — no voice barge-in");
    return MicSession{std::move(stream), std::move(receiver), config->sample_rate, echo_cancel};
}

}  // namespace devodiz::voice
