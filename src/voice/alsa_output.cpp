#include "voice/alsa_output.hpp"

#include <cerrno>

namespace devodiz::voice {
namespace {

constexpr unsigned k_buffer_time = 100000;  // us: what a stop may have to discard
constexpr unsigned k_period_time = 10000;   // us: how often the writer checks for a stop

std::string alsa_text(const char* what, int code) {
    return std::string(what) + ": " + snd_strerror(code);
}

}  // namespace

std::expected<std::unique_ptr<AlsaOutput>, std::string> AlsaOutput::open_default() {
    snd_pcm_t* pcm = nullptr;
    const int opened = snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, 0);
    if (opened < 0) {
        return std::unexpected(std::string(snd_strerror(opened)));
    }
    return std::unique_ptr<AlsaOutput>(new AlsaOutput(pcm));
}

AlsaOutput::~AlsaOutput() {
    if (pcm_) {
        snd_pcm_drop(pcm_);
        snd_pcm_close(pcm_);
    }
}

std::expected<void, std::string> AlsaOutput::configure(int channels, int sample_rate) {
    if (channels == channels_ && sample_rate == sample_rate_) {
        return {};
    }
    snd_pcm_drop(pcm_);
    snd_pcm_hw_params_t* hw = nullptr;
    snd_pcm_hw_params_alloca(&hw);
    int rc = snd_pcm_hw_params_any(pcm_, hw);
    if (rc >= 0) {
        rc = snd_pcm_hw_params_set_access(pcm_, hw, SND_PCM_ACCESS_RW_INTERLEAVED);
    }
    if (rc >= 0) {
        rc = snd_pcm_hw_params_set_format(pcm_, hw, SND_PCM_FORMAT_FLOAT_LE);
    }
    if (rc >= 0) {
        rc = snd_pcm_hw_params_set_channels(pcm_, hw, static_cast<unsigned>(channels));
    }
    if (rc >= 0) {
        // Resampling in alsa-lib when the device cannot take the engine's rate.
        rc = snd_pcm_hw_params_set_rate_resample(pcm_, hw, 1);
    }
    if (rc >= 0) {
        rc = snd_pcm_hw_params_set_rate(pcm_, hw, static_cast<unsigned>(sample_rate), 0);
    }
    if (rc < 0) {
        return std::unexpected(alsa_text("unsupported sample layout", rc));
    }
    unsigned buffer_time = k_buffer_time;
    unsigned period_time = k_period_time;
    snd_pcm_hw_params_set_buffer_time_near(pcm_, hw, &buffer_time, nullptr);
    snd_pcm_hw_params_set_period_time_near(pcm_, hw, &period_time, nullptr);
    rc = snd_pcm_hw_params(pcm_, hw);
    if (rc < 0) {
        return std::unexpected(alsa_text("cannot set the sample layout", rc));
    }
    snd_pcm_uframes_t period = 0;
    snd_pcm_uframes_t buffer = 0;
    snd_pcm_hw_params_get_period_size(hw, &period, nullptr);
    snd_pcm_hw_params_get_buffer_size(hw, &buffer);

    snd_pcm_sw_params_t* sw = nullptr;
    snd_pcm_sw_params_alloca(&sw);
    snd_pcm_sw_params_current(pcm_, sw);
    // Start once the buffer is full: the samples are all there, so that costs no time, and a
    // sound server that is started with less runs dry at once. A shorter text is started by
    // ensure_started.
    snd_pcm_sw_params_set_start_threshold(pcm_, sw, buffer > 0 ? buffer : period);
    snd_pcm_sw_params_set_avail_min(pcm_, sw, period);
    rc = snd_pcm_sw_params(pcm_, sw);
    if (rc < 0) {
        return std::unexpected(alsa_text("cannot set the start threshold", rc));
    }
    channels_ = channels;
    sample_rate_ = sample_rate;
    period_frames_ = period > 0 ? period : 256;
    rc = snd_pcm_prepare(pcm_);
    if (rc < 0) {
        return std::unexpected(alsa_text("cannot prepare the output", rc));
    }
    return {};
}

std::expected<std::size_t, std::string> AlsaOutput::write(const float* frames, std::size_t count) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        const snd_pcm_sframes_t written =
            snd_pcm_writei(pcm_, frames, static_cast<snd_pcm_uframes_t>(count));
        if (written >= 0) {
            return static_cast<std::size_t>(written);
        }
        // An underrun between two texts is normal: the device ran dry while idle.
        const int recovered = snd_pcm_recover(pcm_, static_cast<int>(written), 1);
        if (recovered < 0) {
            return std::unexpected(alsa_text("write failed", static_cast<int>(written)));
        }
    }
    return std::unexpected(std::string("write failed: the output keeps running dry"));
}

void AlsaOutput::ensure_started() {
    if (snd_pcm_state(pcm_) == SND_PCM_STATE_PREPARED) {
        snd_pcm_start(pcm_);
    }
}

std::uint64_t AlsaOutput::delay_frames() {
    snd_pcm_sframes_t delay = 0;
    if (snd_pcm_state(pcm_) != SND_PCM_STATE_RUNNING || snd_pcm_delay(pcm_, &delay) < 0 ||
        delay < 0) {
        return 0;
    }
    return static_cast<std::uint64_t>(delay);
}

void AlsaOutput::discard() {
    snd_pcm_drop(pcm_);
    snd_pcm_prepare(pcm_);
}

}  // namespace devodiz::voice
