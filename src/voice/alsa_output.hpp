#pragma once

#include <alsa/asoundlib.h>

#include <cstdint>
#include <expected>
#include <memory>
#include <string>

namespace devodiz::voice {

/// The default playback device of alsa-lib, opened once and configured for 32-bit float
/// samples of whatever layout the next buffer has. Used by one thread at a time.
class AlsaOutput {
  public:
    /// Opens ALSA's "default" playback device; the error is the library's own text.
    static std::expected<std::unique_ptr<AlsaOutput>, std::string> open_default();
    ~AlsaOutput();
    AlsaOutput(const AlsaOutput&) = delete;
    AlsaOutput& operator=(const AlsaOutput&) = delete;

    /// True when the device is set for this layout already.
    bool matches(int channels, int sample_rate) const {
        return channels == channels_ && sample_rate == sample_rate_;
    }
    /// Makes the device take interleaved floats with this layout; keeps a matching setting.
    std::expected<void, std::string> configure(int channels, int sample_rate);
    /// Frames written per call to write(): one period of the current setting.
    std::size_t period_frames() const { return period_frames_; }
    /// Writes interleaved frames, waiting for room; recovers from an underrun by itself.
    /// Returns the frames written.
    std::expected<std::size_t, std::string> write(const float* frames, std::size_t count);
    /// Starts playback of what is written even when it is less than one period.
    void ensure_started();
    /// Frames written but not yet heard; 0 once the device has run dry.
    std::uint64_t delay_frames();
    /// Discards everything written and not yet played, at once; the device stays usable.
    void discard();

  private:
    explicit AlsaOutput(snd_pcm_t* pcm) : pcm_(pcm) {}

    snd_pcm_t* pcm_;  // owned
    int channels_ = 0;
    int sample_rate_ = 0;
    std::size_t period_frames_ = 0;
};

}  // namespace devodiz::voice
