#pragma once

#include "voice/chunk_queue.hpp"

#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <span>
#include <string>

namespace devodiz::voice {

/// Room in the chunk queue, in chunks (one per capture period): when the recognition thread
/// falls this far behind, later chunks are lost and the device is never stalled.
inline constexpr std::size_t k_chunk_queue_capacity = 8192;

/// A running capture stream of the default input device; capture lasts while it is held.
/// Dropping it stops the device and its capture thread, and with the thread the chunk queue's
/// only sender.
class MicStream {
  public:
    virtual ~MicStream() = default;
};

/// One listening session's microphone, owned by the recognition thread.
struct MicSession {
    std::unique_ptr<MicStream> stream;
    ChunkReceiver rx;
    std::uint32_t sample_rate = 0;  // Hz, of every chunk
    bool echo_cancel = false;       // the sound server's default source is the echo-cancelled one
};

/// What the capture thread does with each period the device delivers: folds the interleaved
/// samples to mono and offers the chunk to the queue without waiting (a chunk that finds the
/// queue full, or its receiver gone, is discarded without a word).
void deliver_period(std::span<const float> interleaved, unsigned channels,
                    const ChunkSender& sender);

/// Opens ALSA's default capture device at its preferred rate and channel count for 32-bit float
/// samples, starts capturing, then asks the sound server whether its default source is the
/// echo-cancelled one and says so in one line on standard error. Blocks until the stream runs
/// and the probe has ended. Errors: "no microphone available", or the audio library's text;
/// on failure nothing keeps running and neither line is written.
std::expected<MicSession, std::string> open_mic_session();

}  // namespace devodiz::voice
