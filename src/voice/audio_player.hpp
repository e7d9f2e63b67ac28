#pragma once

#include "voice/alsa_output.hpp"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace devodiz::voice {

/// One buffer of 32-bit float samples, interleaved when it has several channels.
struct SampleBuffer {
    int channels = 1;
    int sample_rate = 1;  // Hz
    std::vector<float> samples;
};

/// Plays buffers one after another on an output, on an output thread of its own. Every
/// operation is safe from any thread. A stop discards what is queued or playing at once; the
/// next buffer appended afterwards plays normally.
class AudioPlayer {
  public:
    explicit AudioPlayer(std::unique_ptr<AlsaOutput> output);
    /// Stops playback and waits for the output thread.
    ~AudioPlayer();
    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;

    void append(SampleBuffer buffer);
    void stop();
    /// Buffers appended and not yet heard to their end.
    std::size_t unfinished() const;

  private:
    void output_loop();
    enum class Outcome { Written, Interrupted, Failed };
    /// Writes one buffer whose end mark is the last of ends_.
    Outcome play(const SampleBuffer& buffer, std::uint64_t epoch);
    /// Sets the device for the buffer's layout, once what it holds of another layout is heard.
    bool prepare_layout(const SampleBuffer& buffer, std::uint64_t epoch);
    /// Counts the buffers whose last frame has been heard as finished.
    void retire_heard(std::uint64_t epoch);
    bool interrupted(std::uint64_t epoch) const;

    std::unique_ptr<AlsaOutput> output_;  // used by the output thread only

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<SampleBuffer> queue_;  // guarded by mutex_
    std::deque<std::uint64_t> ends_;  // guarded by mutex_: end frame of each taken buffer
    std::uint64_t epoch_ = 0;         // guarded by mutex_: raised by every stop
    bool quitting_ = false;           // guarded by mutex_
    std::uint64_t written_ = 0;       // output thread only: frames since the last discard
    std::uint64_t output_epoch_ = 0;  // output thread only: the epoch written_ belongs to
    std::thread thread_;
};

}  // namespace devodiz::voice
