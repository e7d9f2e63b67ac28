#pragma once

#include <chrono>
#include <cstddef>

namespace devodiz::pty {

/// The most output one "pty://output" event carries. Each delivery to a page costs the engine
/// a round trip between its processes whatever its size, and that work slows the kernel's
/// terminal path the reader depends on, so a flood wants few, large events: with the output
/// handed over without copies, 1 MiB events reached the page at medians of 87-105 MB/s on a
/// quiet eight-core machine, ahead of 256 KiB ones (79-103) in six of nine paired rounds, and at
/// 58-59 against 55-56 MB/s with six cores kept busy. A screenful of text is far smaller, so
/// nothing interactive waits for it.
inline constexpr std::size_t k_output_event_bytes = 1024 * 1024;  // bytes

/// While output keeps coming, reads are gathered for at most this long before they are sent:
/// about one frame of the display, so a page repaints once per event at most.
inline constexpr std::chrono::milliseconds k_output_gather_time{16};

/// Output a session has sent that its pages have not run yet. Above this the session stops
/// reading its terminal (the program then waits on its own writes) until the pages catch up:
/// nothing is lost and the shell's memory stays bounded however fast a program prints. Sized to
/// keep the engine's pipeline full: one event waits 15-175 ms from send to run under load, so a
/// 1 MiB window left the pipeline idle between bursts, while wider ones reach the same rate;
/// eight events of the size above are in flight. Bytes in flight are held several times over
/// (event, the engine's copies): a 200 MB flood grew the shell by at most about 10 MiB, well
/// under the 64 MiB a flood may add, and at most 8 MiB more arrive after Ctrl+C.
inline constexpr std::size_t k_undelivered_output_limit = 8 * 1024 * 1024;  // bytes

/// Input queued for a program that is not reading it yet. A paste larger than the room left is
/// refused whole; several megabytes of text are beyond any hand-made paste.
inline constexpr std::size_t k_input_queue_limit = 4 * 1024 * 1024;  // bytes

}  // namespace devodiz::pty
