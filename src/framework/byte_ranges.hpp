#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace devodiz::framework {

/// One requested span of a file, both ends included.
struct ByteRange {
    std::uint64_t first = 0;
    std::uint64_t last = 0;
    std::uint64_t length() const { return last - first + 1; }
};

/// Reads a `Range` header for a file of `size` bytes.
/// - nullopt: the header is absent, not of unit "bytes", or malformed; the whole file is sent.
/// - an empty list: no range can be satisfied (answer 416).
/// - otherwise the satisfiable ranges in request order, ends clamped to the file
///   ("bytes=-N" is the last N bytes, "bytes=N-" runs to the end).
std::optional<std::vector<ByteRange>> parse_byte_ranges(std::string_view header,
                                                        std::uint64_t size);

/// A page's media element or document viewer asks for one range, or a few; more only multiply
/// the work of one request (each part is read, framed and sent on its own).
inline constexpr std::size_t k_max_ranges = 16;

/// The parts to serve for the satisfiable ranges `ranges` of a file of `size` bytes: in file
/// order, with overlapping and adjacent ranges merged into one. An empty list (answer 416) when
/// there are more than `k_max_ranges`, or when their lengths add up to more than the file: such
/// a request wants the same bytes again and again.
std::vector<ByteRange> ranges_to_serve(std::vector<ByteRange> ranges, std::uint64_t size);

}  // namespace devodiz::framework
