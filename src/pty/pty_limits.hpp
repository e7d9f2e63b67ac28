#pragma once

#include <chrono>
#include <cstddef>

namespace devodiz::pty {

/// The most output one "pty://output" event carries. Each delivery to a page costs the engine
/// about a millisecond whatever its size, so a flood wants large events: on one loaded machine
/// 64 KiB events reached the page at about 37 MB/s and 256 KiB ones at about 46 (about 70 when
/// it was quieter). 1 MiB was no faster on a quiet machine and slower on a busy one (33 against
/// 50 MB/s), as each stage then waits for a whole megabyte from the one before. A screenful of
/// text is far smaller, so nothing interactive waits for it.
inline constexpr std::size_t k_output_event_bytes = 256 * 1024;  // bytes

/// While output keeps coming, reads are gathered for at most this long before they are sent:
/// about one frame of the display, so a page repaints once per event at most.
inline constexpr std::chrono::milliseconds k_output_gather_time{16};

/// Output a session has sent that its pages have not run yet. Above this the session stops
/// reading its terminal (the program then waits on its own writes) until the pages catch up:
/// nothing is lost and the shell's memory stays bounded however fast a program prints. Sized to
/// keep the engine's script pipeline full: one event waits 15-175 ms from send to run under
/// load, so a 1 MiB window left the pipeline idle between bursts (about 9 MB/s reaching the
/// page), while 4, 8 and 16 MiB all reach the same 14 MB/s. Bytes in flight are held several
/// times over (event, script, the engine's copies): a 16 MiB window grew the shell by up to
/// 51 MiB, this one by up to 18 MiB, well under the 64 MiB a flood may add. With the output
/// carried beside the delivery script, 16 MiB was no faster than 4 (about 72 MB/s either way).
inline constexpr std::size_t k_undelivered_output_limit = 4 * 1024 * 1024;  // bytes

/// Input queued for a program that is not reading it yet. A paste larger than the room left is
/// refused whole; several megabytes of text are beyond any hand-made paste.
inline constexpr std::size_t k_input_queue_limit = 4 * 1024 * 1024;  // bytes

}  // namespace devodiz::pty
