#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace devodiz::server {

/// A request body larger than this is refused with 400 "Bad request". The commands' options are
/// a few short fields; the bound keeps a stray client from filling memory.
inline constexpr std::size_t k_max_body_bytes = 1024 * 1024;  // bytes

/// The request line and headers of an HTTP/1 request, or the header block of an HTTP/2 stream,
/// may not be larger than this; a larger one ends the connection (HTTP/1) or resets the stream.
/// The same bound holds for each chunk line and for the trailers of a chunked HTTP/1 body (past
/// it: 400 and close), which the parser would otherwise buffer whole however long they grow.
inline constexpr std::size_t k_max_header_bytes = 16 * 1024;  // bytes

/// Nesting deeper than this makes a body unparsable, so it counts as an empty object: the
/// commands read flat options, and deep values are costly to copy and free.
inline constexpr std::size_t k_max_args_depth = 128;  // levels of arrays and objects

/// Open connections at most. Real clients (the agent and a few scripts) hold a handful; the
/// bound keeps a flood of connections from taking every descriptor of the shell. A connection
/// beyond it closes the oldest idle keep-alive connection, or the oldest of all when none is
/// idle, so the newest client is always served.
inline constexpr std::size_t k_max_connections = 512;

/// The cap in force: at most half of the process's soft descriptor limit, so that however many
/// connections a flood opens the web engine keeps descriptors for its own pipes, sockets and
/// files (it aborts when it cannot receive one), and never more than `k_max_connections`.
constexpr std::size_t connection_cap_for(std::uint64_t soft_descriptor_limit) {
    const std::uint64_t half = soft_descriptor_limit / 2;
    if (half < 1) {
        return 1;
    }
    return half < k_max_connections ? static_cast<std::size_t>(half) : k_max_connections;
}

/// How long accepting pauses when the process (EMFILE) or the system (ENFILE) has no descriptor
/// left: connections wait in the listen queue meanwhile, and accepting resumes on its own once
/// descriptors are free again instead of ending the shell API for the session.
inline constexpr std::chrono::milliseconds k_accept_pause{100};

/// A request that has started (part of its header or body has arrived, or part of the HTTP/2
/// preface) and is not complete this long after its first byte is given up: the HTTP/1
/// connection is closed, the HTTP/2 stream reset. Nothing else times out: an idle keep-alive
/// connection stays as long as its client keeps it, and a command runs to its end.
inline constexpr std::chrono::seconds k_request_stall_timeout{60};

/// HTTP/2 streams one connection may have open at once (SETTINGS_MAX_CONCURRENT_STREAMS). Far
/// more than any client runs in parallel; without it one connection could open streams without
/// end, each holding a body.
inline constexpr std::uint32_t k_max_concurrent_streams = 100;

/// Bytes one HTTP/2 connection may hold in request bodies (from their first byte until their
/// command has answered) and in answers not yet sent. Past it the connection grants no more
/// flow-control window, so its client stops sending bodies until answers go out. Stream windows
/// already granted (64 KiB each) and one body finishing when nothing else can free room come on
/// top of it, so a connection always progresses.
inline constexpr std::size_t k_connection_buffer_budget = 8 * 1024 * 1024;  // bytes

}  // namespace devodiz::server
