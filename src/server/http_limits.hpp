#pragma once

#include <cstddef>

namespace devodiz::server {

/// A request body larger than this is refused with 400 "Bad request". The commands' options are
/// a few short fields; the bound keeps a stray client from filling memory.
inline constexpr std::size_t k_max_body_bytes = 1024 * 1024;  // bytes

/// The request line and headers of an HTTP/1 request, or the header block of an HTTP/2 stream,
/// may not be larger than this; a larger one ends the connection (HTTP/1) or resets the stream.
inline constexpr std::size_t k_max_header_bytes = 16 * 1024;  // bytes

/// Nesting deeper than this makes a body unparsable, so it counts as an empty object: the
/// commands read flat options, and deep values are costly to copy and free.
inline constexpr std::size_t k_max_args_depth = 128;  // levels of arrays and objects

}  // namespace devodiz::server
