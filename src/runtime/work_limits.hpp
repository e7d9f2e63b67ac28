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
    4,  // assets: previews, icons and media ranges; a file on a dead mount holds its thread
    4,  // network: opens and closes bus connections; NetworkManager's calls hold no thread
    4,  // bluetooth: status polls beside a scan
    4,  // bluetooth_actions: pairings and connections, each up to its two-minute deadline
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

/// Jobs each `Lane` holds waiting for a thread, beyond those running. A peer that hangs keeps its
/// lane's threads until their deadlines; what comes meanwhile waits in order up to this many, and
/// the next is refused at once with its command's failure, so a flood costs neither memory nor
/// an answer that never comes. Each is far above what its callers ask at once.
inline constexpr std::array<std::size_t, k_lane_count> k_lane_queue_limits = {
    512,   // pages: a page load asks for a few hundred modules, styles and images at once
    512,   // assets: a folder of thumbnails at once
    64,    // network: a few status polls a second, each queued at most its 10 s deadline
    64,    // bluetooth: the same polls, beside a scan
    32,    // bluetooth_actions: a few devices paired or connected at once, and repeated clicks
    32,    // backlight: a slider sends one change per move; each takes microseconds
    32,    // logind: the same slider moves, through the session
    32,    // media: player buttons pressed one at a time
    64,    // audio: the volume rows and the card lists of a few windows
    1024,  // files: the file explorer stats every entry of a large folder at once
    128,   // http: the interface's requests to other hosts, a page's worth at once
    32,    // downloads: a few areas asked for at once and the file steps of each
    8,     // updater: one check or install at a time, a few repeated clicks
    256,   // general: name lookups, the notification bus and test hooks
};

// Deadlines of the calls to system services. Each bounds one step of a command's bus work,
// counted from the moment the command asks for it (time queued behind its lane counts too); a
// deadline that passes answers the command's own failure text with the bus library's time-out
// error, never a success.

/// A NetworkManager query (status, lists, settings, the radio switch, a disconnect). It answers
/// from memory at once; one still open after this is stuck.
inline constexpr std::chrono::seconds k_network_query_deadline{10};
/// The step of `connect_wifi` that finds the device and asks NetworkManager to add and activate
/// the profile. NetworkManager answers once the profile is stored and the activation queued; the
/// activation itself is followed by the polls, for as long as the join may take (25 s).
inline constexpr std::chrono::seconds k_network_activation_deadline{25};
/// A BlueZ query: the object list, a property, starting or stopping discovery. BlueZ answers
/// these at once; a query still open after this is stuck.
inline constexpr std::chrono::seconds k_bluez_query_deadline{10};
/// Pair, Connect, Disconnect and RemoveDevice. A real pairing waits for the user to compare or
/// type a code on both devices, and a connection for the device's profiles to come up; two
/// minutes leave room for both without holding a thread of the lane forever.
inline constexpr std::chrono::seconds k_bluez_action_deadline{120};
/// A logind call (`SetBrightness` of the session). logind answers at once; a slider move that
/// waits longer than this is better reported as failed.
inline constexpr std::chrono::seconds k_logind_deadline{5};
/// An MPRIS call: the bus's name list and the player's method. A player that never answers must
/// not hold a thread of the lane for the library's default 25 s.
inline constexpr std::chrono::seconds k_media_deadline{10};

// Map downloads have no overall limit: an area's archive may take an hour on a slow link. A
// transfer that stops moving does end: no RST ever comes when Wi-Fi drops or a middlebox forgets
// the connection.

/// A download that receives fewer bytes per second than this ...
inline constexpr long k_download_stall_rate = 1;  // bytes per second
/// ... for this long has stalled and fails, releasing its area and removing its partial file.
/// The window runs from the last moment the transfer had moved by its rate times this long
/// (`TransferStall`), so a fast start never hides a stall that follows it.
inline constexpr std::chrono::seconds k_download_stall_time{60};
/// TCP keep-alive on a download's connection: probes after this much silence, then at this
/// interval, so a peer that is gone is noticed even while no byte is due.
inline constexpr std::chrono::seconds k_download_keepalive_idle{30};
inline constexpr std::chrono::seconds k_download_keepalive_interval{15};

/// The largest file the file-system plugin reads whole (`read_file`, `read_text_file`). The page
/// gets it as text inside one JSON answer (Base64 for `read_file`), which the engine copies
/// between its processes more than once; the interface reads icons, documents and previews,
/// far below this, and larger files (media) through `asset:` byte ranges.
inline constexpr std::size_t k_file_read_limit = 32 * 1024 * 1024;  // bytes
/// The limit as the refusal names it.
inline constexpr const char* k_file_read_limit_text = "32 MiB";

/// `run_command` keeps this much of each output stream. Then the stream is closed, so a command
/// that goes on writing (`yes`) ends on a broken pipe, and the answer ends with a marker; the
/// launcher's commands print a line or two.
inline constexpr std::size_t k_command_output_limit = 16 * 1024 * 1024;  // bytes per stream
/// Once the shell of `run_command` has ended, its output streams are read this much longer.
/// Output still in the pipes is read at once; what a program started in the background writes
/// later is not waited for, and neither is its closing of the streams.
inline constexpr std::chrono::milliseconds k_command_output_linger{250};

/// A `plugin:http` transfer whose answer has not begun (no byte of its head) this long after it
/// started fails. The interface's requests to other hosts are small API calls and pages; a server
/// that has not begun to answer by then is not going to.
inline constexpr std::chrono::seconds k_http_first_byte_deadline{30};
/// A `plugin:http` transfer whose page stopped reading its body (it has the buffer full and no
/// read came for this long) is dropped, freeing its thread of the lane.
inline constexpr std::chrono::seconds k_http_unread_body_deadline{60};

}  // namespace devodiz::runtime
