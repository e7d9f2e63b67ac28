#pragma once

#include "runtime/work_lane.hpp"

#include <array>
#include <chrono>
#include <cstddef>

// Every bound of the work the shell waits on, each named once with its reason.

namespace devodiz::runtime {

/// Threads of each `Lane` (`general` takes the count the runtime is built with). A lane's size
/// is the most of its kind that can wait at once; more calls of that kind queue in order behind.
inline constexpr std::array<unsigned, k_lane_count> k_lane_threads = {
    3,  // pages: a page load asks for a few dozen assets at once; each answer is quick
    4,  // network: the Control Center polls status while a scan or a join is under way
    4,  // bluetooth: status polls beside a scan, a pairing and a connection
    1,  // backlight: one attribute read or write takes microseconds
    2,  // logind: brightness changes come one slider move at a time
    2,  // media: one player command at a time, a second for a quick repeat
    2,  // audio: mixer calls take milliseconds; the card lists a little more
    4,  // files: the file explorer lists and stats a folder's entries in parallel
    8,  // http: the interface's requests to other hosts, each up to its own deadline
    4,  // downloads: a few areas at once; each transfer waits on a slow server for minutes
    1,  // updater: one check or install at a time
    0,  // general: given to the runtime's constructor
};

}  // namespace devodiz::runtime
